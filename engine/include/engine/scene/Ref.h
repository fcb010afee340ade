#pragma once
// Ref<T>: a reference to a scene object or component that reads as null once its target is destroyed.
// Every object and component owns one small "live slot"; destroying it clears the slot, so a Ref held in a
// static field or by another scene can never dangle.
#include <memory>
#include <type_traits>

namespace sl {

class SceneObject;
class Component;
class Transform;

// Slot lookups used by Ref's constructors (defined with the scene classes).
struct LiveSlot;
const std::shared_ptr<LiveSlot>& slotOf(const SceneObject* object);
const std::shared_ptr<LiveSlot>& slotOf(const Component* component);
SceneObject* objectOf(const Transform* transform);
Transform* transformOf(SceneObject* object);

struct LiveSlot {
    void* target = nullptr; // SceneObject* or Component*, cleared on destroy
};
using LiveSlotPtr = std::shared_ptr<LiveSlot>;

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            slot_ = slotOf(target);
    }
    explicit Ref(LiveSlotPtr slot) : slot_(std::move(slot)) {}

    T* get() const {
        // Checked here rather than on the class so that a component can hold a Ref to its own type.
        static_assert(std::disjunction_v<std::is_same<T, SceneObject>, std::is_base_of<Component, T>>,
                      "Ref<T> holds a SceneObject or a Component type; use Ref<Transform> for transforms");
        if (!slot_ || !slot_->target)
            return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return static_cast<SceneObject*>(slot_->target);
        else
            return static_cast<T*>(static_cast<Component*>(slot_->target));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { slot_.reset(); }
    const LiveSlotPtr& slot() const { return slot_; }

private:
    LiveSlotPtr slot_;
};

// A transform lives inside its scene object, so its reference rides on the object's slot.
template <> class Ref<Transform> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* target) : object_(target ? objectOf(target) : nullptr) {}
    Transform* get() const {
        SceneObject* o = object_.get();
        return o ? transformOf(o) : nullptr;
    }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    void reset() { object_.reset(); }
    SceneObject* object() const { return object_.get(); }

private:
    Ref<SceneObject> object_;
};

} // namespace sl
