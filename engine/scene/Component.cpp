/*
 * Gives components access to their object, scene and runtime, and forwards timed calls and
 * routines to the scene, which keeps them. Each component also owns a shared slot through which
 * others can notice its destruction.
 */
#include "engine/scene/Component.h"

#include "engine/core/Assert.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

// The slot is shared and can outlive the component; the destructor clears its target, so holders
// read null instead of a dangling pointer.
Component::Component() : slot_(std::make_shared<LiveSlot>()) { slot_->target = this; }

Component::~Component() { slot_->target = nullptr; }

SceneObject& Component::object() const {
    SL_ASSERT(owner_, "this component is not on an object yet: add it with SceneObject::addComponent first");
    return *owner_;
}

Transform& Component::transform() const { return object().transform(); }
Scene& Component::scene() const { return object().scene(); }

// Hooks are bits, and the scene's lists are marked stale only when a bit is newly set.
void Component::markIdle(uint8_t hook) {
    if (idleHooks_ & hook)
        return;
    idleHooks_ |= hook;
    if (owner_)
        owner_->scene().hookListsStale_ = true;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Without an owner only the flag changes, as there is no scene to tell.
    if (owner_)
        owner_->scene().componentEnabledChanged(*this);
}

void Component::invoke(std::string_view method, float delaySeconds) {
    if (destroyed_)
        return;
    // Negative delays count as zero: at time 10, a delay of -2 schedules for 10.
    scene().scheduleCall(*this, std::string(method), runtime().time().now() + std::max(0.0f, delaySeconds));
}

void Component::cancelInvoke(std::string_view method) {
    if (owner_)
        scene().cancelCalls(*this, method);
}

bool Component::isInvoking(std::string_view method) const {
    return owner_ && owner_->scene().hasCall(*this, method);
}

void Component::startRoutine(Routine routine) {
    if (!routine.valid() || destroyed_)
        return;
    scene().addRoutine(*this, routine.release());
}

void Component::stopAllRoutines() {
    if (owner_)
        scene().stopRoutines(*this);
}

Runtime& Component::runtime() { return Runtime::current(); }
const Time& Component::time() { return Runtime::current().time(); }

const LiveSlotPtr& slotOf(const Component* component) { return component->slot(); }

} // namespace sl
