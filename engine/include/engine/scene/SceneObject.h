#pragma once
// A named object in a scene: tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sl {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer 0 ... 31 (layer 2 ignores raycasts).
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs creation and enable hooks of components that come to life; deactivating runs disable hooks.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    Ref<SceneObject> ref() { return Ref<SceneObject>(slot_); }
    const LiveSlotPtr& slot() const { return slot_; }

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *owned;
        addComponent(std::move(owned));
        return result;
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* findComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* findComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = findComponent<T>())
                return t;
        for (Transform* child : transform_.children())
            if (T* t = child->object().findComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> T* findComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().findComponent<T>())
                return c;
        return nullptr;
    }
    template <class T> std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }

    // Convenience for the hierarchy.
    SceneObject* child(int index) const;
    SceneObject* findChild(std::string_view path) const;
    SceneObject* parent() const;
    // The slash-separated path of names from the scene root.
    std::string path() const;

private:
    friend class Scene;
    friend class SceneManager;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // set by the scene once the object is placed
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    LiveSlotPtr slot_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace sl
