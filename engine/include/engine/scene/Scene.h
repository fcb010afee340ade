#pragma once
// A scene: its objects in creation order, its per-scene systems (physics world, animation), its delayed calls
// and routines. The SceneManager decides which scenes run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace sl {

class Runtime;

// A per-scene service that takes part in the frame: the physics world, the animation system, ...
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Right after input is read, before any physics step (UI pointer dispatch).
    virtual void afterInput() {}
    // After every component's onPhysicsStep: advance one fixed step and report contacts.
    virtual void physicsStep(float stepSeconds) {}
    // Once per frame after the frame's physics steps (also when there were none), before delayed calls and frame
    // hooks: alpha (0 ... 1) is the fraction of a step of game time not yet simulated (poses for drawing).
    virtual void afterPhysicsSteps(float alpha) {}
    // Animation evaluation with the IK pass, after onAfterFrame.
    virtual void animate(float frameSeconds) {}
    // Object going away (before its components are destroyed): drop what refers to it.
    virtual void objectDestroyed(SceneObject& object) {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // While a build scope is open, new objects and components get no hooks; bringToLife() runs them after.
    // Loaders and the template spawner build inside one, so hooks see every field already set.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.building_; }
        ~BuildScope() { --scene_.building_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };
    bool hooksRun() const { return awake_ && building_ == 0 && !unloading_; }

    // Creates an object (active by default) at the root or under `parent`. Hooks of components added to it
    // run when the scene awakens, or at once when the scene is already running.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its subtree destroyed now (disable and destroy hooks run); memory goes at frame end.
    void destroy(SceneObject& object);
    // Destroys after `delaySeconds` of scaled game time.
    void destroyAfter(SceneObject& object, float delaySeconds);
    void destroyComponent(Component& component);

    // Objects in creation order (destroyed ones included until the end of the frame).
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> roots() const;
    size_t componentCount() const { return components_.size(); }

    // Active objects only. A name with slashes is a path from a root object.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T> T* findComponent() const {
        for (Component* c : components_)
            if (c->isLive())
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }

    // Per-scene systems, created on first use.
    template <class T> T& system() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return *t;
        systems_.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Lifecycle, driven by the SceneManager.
    // Runs creation hooks (file order), then enable hooks, then start hooks of everything active.
    void awaken();
    bool awake() const { return awake_; }
    // Brings a freshly built subtree to life in a running scene (spawned copies).
    void bringToLife(SceneObject& root);
    // Runs pending start hooks (components that came to life since the last call).
    void runPendingStarts();
    void afterInput();
    void physicsStep(float stepSeconds);
    void afterPhysicsSteps(float alpha);
    void runDueCalls(double now);
    void frame();
    void afterFrame();
    void animate(float frameSeconds);
    void draw();
    // Frees destroyed objects and components.
    void collectGarbage();
    // Runs disable and destroy hooks for everything (scene unload).
    void unload();

    // Moves a root object (and its subtree) into another scene: used for objects that survive loads.
    void moveRootTo(SceneObject& root, Scene& other);

    // Internal, for SceneObject and Component.
    void registerComponent(Component& component);
    void objectActivationChanged(SceneObject& object);
    void componentEnabledChanged(Component& component);
    void scheduleCall(Component& component, std::string name, double dueTime);
    void cancelCalls(Component& component, std::string_view name);
    bool hasCall(const Component& component, std::string_view name) const;
    void addRoutine(Component& component, Routine::Handle handle);
    void stopRoutines(Component& component);

private:
    friend class Component; // marks the hook lists stale when a component turns out to have nothing in a hook
    struct DelayedCall {
        Ref<Component> target;
        std::string method;
        double dueTime;
        uint64_t order;
    };
    struct DelayedDestroy {
        Ref<SceneObject> target;
        double dueTime;
    };
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
    };

    void updateHierarchyActive(SceneObject& object, bool parentActive, std::vector<Component*>& cameAlive,
                               std::vector<Component*>& wentDead);
    void createAndEnable(std::vector<Component*>& components);
    void markDestroyed(SceneObject& object);
    void killComponent(Component& component);
    void queueStart(Component& component);

    std::string name_;
    int buildIndex_;
    bool awake_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_; // creation order
    // Per hook (physics step, frame, after frame, draw): the components that may have it, in creation order.
    // Rebuilt before a hook loop when components came, went or turned out to have nothing in a hook.
    std::vector<Component*> hookLists_[4];
    bool hookListsStale_ = true;
    const std::vector<Component*>& hookList(int hook);
    std::vector<Component*> pendingStarts_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    uint64_t callOrder_ = 0;
    int building_ = 0;
    bool garbage_ = false;
};

} // namespace sl
