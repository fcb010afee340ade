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

struct LiveSlot {
    void* target = nullptr; // SceneObject* or Component*, cleared on destroy
};
using LiveSlotPtr = std::shared_ptr<LiveSlot>;

template <class T> class Ref {
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "Ref<T> holds a SceneObject or a Component type; use Ref<Transform> for transforms");

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    explicit Ref(LiveSlotPtr slot) : slot_(std::move(slot)) {}

    T* get() const {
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
    Ref(Transform* target);
    Transform* get() const;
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
