/*
 * Ties a named object to its scene, its transform and the components it owns. Changes that can
 * trigger hooks are passed on to the scene, which decides what runs. Each object also shares a
 * small slot whose target turns null when the object is destroyed, so a holder of the slot can
 * tell that it is gone.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace sl {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), slot_(std::make_shared<LiveSlot>()), transform_(*this) {
    slot_->target = this;
}

SceneObject::~SceneObject() {
    slot_->target = nullptr;
    // Children and parent are freed by the scene in the same sweep; only unhook so nothing points at us.
    transform_.parent_ = nullptr;
    transform_.children_.clear();
}

void SceneObject::setLayer(int layer) {
    SL_ASSERT(layer >= 0 && layer < 32, "layers are 0 ... 31");
    layer_ = layer;
}

// Changes only the object's own switch; the scene combines it with the parents' state and runs the
// resulting hooks before this returns.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_)
        return;
    activeSelf_ = active;
    scene_->objectActivationChanged(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    SL_ASSERT(component && !component->owner_, "addComponent takes a new component that is on no object yet");
    SL_ASSERT(!destroyed_, "cannot add a component to a destroyed object");
    // Owner and list entry are set before registering, because registerComponent() may run
    // onCreate() and onEnable() at once.
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
    return c;
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= transform_.childCount())
        return nullptr;
    return &transform_.child(index)->object();
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

// Builds the path from the object upwards: "Handle", then "Door/Handle", then "Level/Door/Handle".
std::string SceneObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_.parent(); t; t = t->parent())
        p = t->object().name() + "/" + p;
    return p;
}

const LiveSlotPtr& slotOf(const SceneObject* object) { return object->slot(); }
SceneObject* objectOf(const Transform* transform) { return &transform->object(); }
Transform* transformOf(SceneObject* object) { return &object->transform(); }

} // namespace sl
