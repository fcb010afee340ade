/*
 * Owns a scene's objects and runs the lifecycle and frame hooks of their components. A component
 * is created, enabled and started in that order, with flags on it recording how far it has come,
 * and the frame phases call only those that are live and started. Components are kept in one flat
 * list from which per-hook lists are rebuilt when marked stale. Destruction runs its hooks at once
 * but frees memory only in collectGarbage() or unload(), so raw pointers held by a running loop
 * stay valid through the frame's phases.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace sl {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    if (!unloading_)
        unload();
}

// The object is held by unique_ptr, so the returned reference stays good while objects_ grows.
// Parent and child are linked both ways here, and the active state is taken from the parent.
SceneObject& Scene::createObject(std::string name, Transform* parent) {
    SL_ASSERT(!parent || &parent->object().scene() == this, "the parent must be an object of the same scene");
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    }
    object.activeInHierarchy_ = !parent || parent->object().activeInHierarchy();
    return object;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent_)
            out.push_back(o.get());
    return out;
}

// ---- Lifecycle ---------------------------------------------------------------------------------------------

void Scene::registerComponent(Component& component) {
    // The component is listed even when no hook may run yet; awaken() or a later activation then
    // finds it uncreated and brings it to life.
    components_.push_back(&component);
    hookListsStale_ = true;
    if (!hooksRun() || !component.object().activeInHierarchy())
        return;
    std::vector<Component*> one{&component};
    createAndEnable(one);
}

void Scene::createAndEnable(std::vector<Component*>& components) {
    // Every creation hook first, then the enable hooks: a component created here may look at another's
    // fields set in its creation hook.
    for (Component* c : components)
        if (!c->created_ && !c->destroyed_ && c->object().activeInHierarchy()) {
            // Set before the hook so that a nested activation made inside onCreate() does not
            // create the component a second time.
            c->created_ = true;
            c->onCreate();
        }
    for (Component* c : components)
        if (c->created_ && !c->destroyed_ && !c->live_ && c->enabled_ && c->object().activeInHierarchy()) {
            // Set before onEnable() so that a component disabling itself there is seen as live and
            // gets its onDisable(). Its queued start is then skipped, because live_ is false by
            // the time the queue runs.
            c->live_ = true;
            c->onEnable();
            queueStart(*c);
        }
}

// startQueued_ keeps a component in the queue at most once, and started_ keeps onStart() from
// running again when it is disabled and enabled later.
void Scene::queueStart(Component& component) {
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.push_back(&component);
    }
}

void Scene::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        // The swap lets onStart() queue further components without touching the batch being
        // walked; the outer loop goes on until no start is left.
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared even if the start is skipped, so a component disabled before its start can
            // queue again when it is next enabled.
            c->startQueued_ = false;
            if (c->live_ && !c->started_ && !c->destroyed_) {
                c->started_ = true;
                c->onStart();
            }
        }
    }
}

// Brings a built scene to life in three passes, so each creation hook of the first pass has run
// before the second pass enables anything, and starts come last.
void Scene::awaken() {
    SL_ASSERT(!awake_, "a scene awakens once");
    awake_ = true;
    // Creation hooks in file order (a hook may activate more objects: they come to life at once).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->created_ && !c->destroyed_ && c->object().activeInHierarchy()) {
            c->created_ = true;
            c->onCreate();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->destroyed_ && !c->live_ && c->enabled_ && c->object().activeInHierarchy()) {
            c->live_ = true;
            c->onEnable();
            queueStart(*c);
        }
    }
    // Start hooks in file order, then whatever came to life meanwhile.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->live_ && !c->started_ && !c->destroyed_) {
            c->started_ = true;
            c->onStart();
        }
    }
    // The queue still holds components the loop above has started; started_ makes them drop out
    // here. What remains is, for example, a component earlier in the list that a later start hook
    // activated.
    runPendingStarts();
}

// Collects the components of an active subtree, parents before children, then creates and enables
// them as one group. An inactive object cuts off everything below it.
void Scene::bringToLife(SceneObject& root) {
    if (!hooksRun())
        return;
    std::vector<Component*> comps;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_)
            continue;
        for (auto& c : o->components_)
            comps.push_back(c.get());
        // Pushed in reverse so that the first child is popped first: for children A and B, B goes
        // in, then A, and A's whole subtree is visited before B.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->object());
    }
    createAndEnable(comps);
}

// Recomputes the active flag down the subtree and sorts components of objects whose flag flipped
// into two lists. No hook runs here, so hooks called later see the whole subtree already settled.
// A child switched off by its own activeSelf_ stays inactive when its parent comes back and lands
// in neither list.
void Scene::updateHierarchyActive(SceneObject& object, bool parentActive, std::vector<Component*>& cameAlive,
                                  std::vector<Component*>& wentDead) {
    const bool active = parentActive && object.activeSelf_ && !object.destroyed_;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        for (auto& c : object.components_)
            (active ? cameAlive : wentDead).push_back(c.get());
    }
    for (Transform* child : object.transform_.children_)
        updateHierarchyActive(child->object(), active, cameAlive, wentDead);
}

void Scene::objectActivationChanged(SceneObject& object) {
    const bool parentActive = !object.transform_.parent_ || object.transform_.parent_->object().activeInHierarchy_;
    std::vector<Component*> cameAlive, wentDead;
    updateHierarchyActive(object, parentActive, cameAlive, wentDead);
    // Without hooks only the flags change, and awaken() reads them later.
    if (!hooksRun())
        return;
    for (Component* c : wentDead)
        if (c->live_) {
            // Cleared before onDisable(), so a nested change in that hook does not disable the
            // component twice.
            c->live_ = false;
            stopRoutines(*c); // routines end with their object's activity
            c->onDisable();
        }
    createAndEnable(cameAlive);
}

// Switches one created component on an active object. In other cases the enabled_ flag alone is
// enough, since createAndEnable() and awaken() read it when the component comes to life. Unlike
// deactivating the object, disabling a component leaves its routines running.
void Scene::componentEnabledChanged(Component& c) {
    if (!hooksRun() || !c.created_ || c.destroyed_ || !c.object().activeInHierarchy())
        return;
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.onEnable();
        queueStart(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.onDisable();
    }
}

// ---- Frame phases ----------------------------------------------------------------------------------------

void Scene::afterInput() {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterInput();
}

void Scene::physicsStep(float stepSeconds) {
    runPendingStarts();
    // Registering a component during the loop only marks the lists stale; the rebuild waits for
    // the next hookList() call, so this reference and its order hold until the loop ends.
    const std::vector<Component*>& list = hookList(0);
    const size_t n = list.size(); // components that come to life now wait for their start
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Checked right before each call, because an earlier hook in the same pass may have
        // disabled or destroyed this component.
        if (c->live_ && c->started_)
            c->onPhysicsStep();
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->physicsStep(stepSeconds);
}

void Scene::afterPhysicsSteps(float alpha) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterPhysicsSteps(alpha);
}

void Scene::frame() {
    runPendingStarts();
    const std::vector<Component*>& list = hookList(1);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_)
            c->onFrame();
    }
}

// Starts are not run here, so a component that came to life in onFrame() gets no after-frame or
// draw hook until a later frame has started it.
void Scene::afterFrame() {
    const std::vector<Component*>& list = hookList(2);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_)
            c->onAfterFrame();
    }
}

void Scene::animate(float frameSeconds) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->animate(frameSeconds);
}

void Scene::draw() {
    const std::vector<Component*>& list = hookList(3);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_)
            c->onDraw();
    }
}

// ---- Delayed calls and routines ----------------------------------------------------------------------------

void Scene::scheduleCall(Component& component, std::string name, double dueTime) {
    // The growing order number settles ties between calls with the same due time.
    calls_.push_back(DelayedCall{Ref<Component>(&component), std::move(name), dueTime, callOrder_++});
}

// An empty name matches each call of the component; hasCall() reads it the same way.
void Scene::cancelCalls(Component& component, std::string_view name) {
    std::erase_if(calls_, [&](const DelayedCall& d) {
        return d.target.get() == &component && (name.empty() || d.method == name);
    });
}

bool Scene::hasCall(const Component& component, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& d) {
        return d.target.get() == &component && (name.empty() || d.method == name);
    });
}

// Takes ownership of the coroutine handle: it is either destroyed here or kept in routines_ until
// it finishes or is stopped.
void Scene::addRoutine(Component& component, Routine::Handle handle) {
    // Runs up to its first wait at once.
    handle.resume();
    // The first run may destroy its own component. stopRoutines() could not find this routine
    // then, as it is not listed yet, so it has to be freed here.
    if (handle.done() || component.destroyed_) {
        handle.destroy();
        return;
    }
    routines_.push_back(RoutineEntry{&component, handle});
}

void Scene::stopRoutines(Component& component) {
    for (RoutineEntry& r : routines_)
        if (r.owner == &component && r.handle) {
            r.handle.destroy();
            // The entry stays with a null handle instead of being erased, because runDueCalls()
            // walks the list by index and may be the caller further up. Null entries are swept out
            // later.
            r.handle = nullptr;
        }
}

// Runs what game time has made due, in a fixed order: delayed calls, then delayed destroys, then
// routines. An object destroyed in the second part therefore has its routines stopped before the
// third.
void Scene::runDueCalls(double now) {
    if (!calls_.empty()) {
        // Calls that fall due, in due-time order; calls made by them wait for a later frame.
        std::vector<DelayedCall> due;
        for (auto it = calls_.begin(); it != calls_.end();) {
            if (it->dueTime <= now) {
                // Due calls leave calls_ before any of them runs, so a called method may schedule
                // or cancel calls without upsetting this loop.
                due.push_back(std::move(*it));
                it = calls_.erase(it);
            } else {
                ++it;
            }
        }
        // Calls due at 1.0 with orders 5 and 3 and one due at 0.5 with order 9 run as 0.5, then
        // order 3, then order 5.
        std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
            return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
        });
        for (DelayedCall& d : due)
            if (Component* c = d.target.get(); c && !c->destroyed_)
                if (!Runtime::current().callMethod(*c, d.method))
                    SL_LOG_WARN("scene", "delayed call: '" << c->object().name() << "' has no method '" << d.method
                                                           << "' that takes no argument");
    }
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->dueTime <= now) {
            SceneObject* o = it->target.get();
            it = delayedDestroys_.erase(it);
            if (o)
                destroy(*o);
        } else {
            ++it;
        }
    }
    // The count is fixed first, so routines added by a resumed one wait for a later frame. Access
    // is by index because such an addition can reallocate the vector.
    const size_t n = routines_.size();
    const long long frameNumber = static_cast<long long>(Runtime::current().time().frameCount);
    const double realNow = Runtime::current().time().unscaledTime;
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h)
            continue;
        auto& p = h.promise();
        // One kind of wait counts, tested in this order: next frame, real time if realWakeTime is
        // not negative, else game time. A routine with suspendedFrame 7 is not due while
        // frameCount is 7, only from 8 on.
        const bool due = p.waitNextFrame         ? frameNumber > p.suspendedFrame
                         : p.realWakeTime >= 0.0 ? p.realWakeTime <= realNow
                                                 : p.wakeTime <= now;
        if (due) {
            // Both are reset before resuming, since the routine may set a new wait before it
            // returns here.
            p.waitNextFrame = false;
            p.realWakeTime = -1.0;
            h.resume();
            if (h.done()) {
                h.destroy();
                routines_[i].handle = nullptr;
            }
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---- Destruction -------------------------------------------------------------------------------------------

void Scene::destroyAfter(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        destroy(object);
        return;
    }
    delayedDestroys_.push_back(DelayedDestroy{object.ref(), Runtime::current().time().now() + delaySeconds});
}

// Takes a component out of service: disable hook, routines, destroy hook, then the flags.
// destroyed_ and the slot change last, so the slot still points to the component while its own
// hooks run. The memory stays until collectGarbage() or unload() frees it.
void Scene::killComponent(Component& c) {
    if (c.destroyed_)
        return;
    if (c.live_ && hooksRun()) {
        c.live_ = false;
        c.onDisable();
    }
    c.live_ = false;
    stopRoutines(c);
    // A component whose object was never active had no onCreate(), so it gets no onDestroy()
    // either.
    if (c.created_ && (awake_ || unloading_))
        c.onDestroy();
    c.destroyed_ = true;
    c.slot_->target = nullptr;
    garbage_ = true;
}

// Works from the leaves up: children are finished before the components of their parent. Systems
// hear of the object while its slot still points to it.
void Scene::markDestroyed(SceneObject& object) {
    for (Transform* child : object.transform_.children_)
        markDestroyed(child->object());
    for (auto& c : object.components_)
        killComponent(*c);
    for (auto& s : systems_)
        s->objectDestroyed(object);
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    object.slot_->target = nullptr;
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyed_)
        return;
    SL_ASSERT(&object.scene() == this, "destroy the object through its own scene: object.scene().destroy(object)");
    markDestroyed(object);
    // Only the top of the destroyed subtree is unhooked from its parent, which may live on. Links
    // inside the subtree can stay, as all of it is freed in the same sweep.
    if (Transform* parent = object.transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
        object.transform_.parent_ = nullptr;
    }
    garbage_ = true;
}

void Scene::destroyComponent(Component& component) {
    killComponent(component);
}

// The index picks the hook: 0 physics step, 1 frame, 2 after-frame, 3 draw, in the order of kBits.
// A component with only its draw bit set in idleHooks_ is in lists 0 to 2 and missing from 3. A
// rebuild keeps the order of components_.
const std::vector<Component*>& Scene::hookList(int hook) {
    if (hookListsStale_) {
        hookListsStale_ = false;
        static constexpr uint8_t kBits[4] = {Component::kIdlePhysicsStep, Component::kIdleFrame,
                                             Component::kIdleAfterFrame, Component::kIdleDraw};
        for (int h = 0; h < 4; ++h) {
            hookLists_[h].clear();
            for (Component* c : components_)
                if (!(c->idleHooks_ & kBits[h]))
                    hookLists_[h].push_back(c);
        }
    }
    return hookLists_[hook];
}

void Scene::collectGarbage() {
    if (!garbage_)
        return;
    garbage_ = false;
    hookListsStale_ = true;
    // Lists of raw pointers are cleaned before the owners below free the components, because the
    // test reads destroyed_ from the component itself.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStarts_, [](Component* c) { return c->destroyed_; });
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    // A destroyed object's components go with it; its subtree is destroyed too, so no live object points in.
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

void Scene::unload() {
    if (unloading_)
        return;
    // Disable hooks for everything live, then destroy hooks, then free.
    for (Component* c : components_)
        if (c->live_ && !c->destroyed_) {
            c->live_ = false;
            c->onDisable();
        }
    // Set after the disable hooks and before killComponent(), which then calls onDestroy() on
    // created components even in a scene that never awakened.
    unloading_ = true;
    for (Component* c : components_)
        killComponent(*c);
    for (auto& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    calls_.clear();
    delayedDestroys_.clear();
    for (auto& o : objects_) {
        o->destroyed_ = true;
        o->slot_->target = nullptr;
    }
    // Systems and the raw pointer lists are emptied before objects_ frees what they point to.
    systems_.clear();
    components_.clear();
    hookListsStale_ = true;
    for (auto& list : hookLists_)
        list.clear();
    pendingStarts_.clear();
    objects_.clear();
}

// Hands a root and its subtree to another scene without running any hook: created, live and
// started states stay as they are. The subtree is gathered first, so the object list can be
// changed afterwards without disturbing the walk.
void Scene::moveRootTo(SceneObject& root, Scene& other) {
    SL_ASSERT(!root.transform_.parent_, "only a root object moves between scenes; keep its root instead");
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->transform_.children_)
            stack.push_back(&c->object());
    }
    for (SceneObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
        SL_ASSERT(it != objects_.end(), "moveRootTo: the object is not in this scene");
        other.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &other;
        for (auto& c : o->components_) {
            auto ci = std::find(components_.begin(), components_.end(), c.get());
            if (ci != components_.end())
                components_.erase(ci);
            // A queued start must change queues with its component, or this scene would later run
            // it, or keep a pointer to a component it no longer owns.
            std::erase(pendingStarts_, c.get());
            other.components_.push_back(c.get());
            hookListsStale_ = other.hookListsStale_ = true;
            if (c->startQueued_)
                other.pendingStarts_.push_back(c.get());
            // Calls and routines move with their owner.
            for (auto di = calls_.begin(); di != calls_.end();) {
                if (di->target.get() == c.get()) {
                    other.calls_.push_back(std::move(*di));
                    di = calls_.erase(di);
                } else {
                    ++di;
                }
            }
            for (auto ri = routines_.begin(); ri != routines_.end();) {
                if (ri->owner == c.get()) {
                    other.routines_.push_back(*ri);
                    ri = routines_.erase(ri);
                } else {
                    ++ri;
                }
            }
        }
    }
}

// ---- Lookup ------------------------------------------------------------------------------------------------

SceneObject* Scene::find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == nameOrPath)
                return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects_)
        if (!o->transform_.parent_ && !o->destroyed_ && o->name_ == rootName)
            if (Transform* t = o->transform_.find(nameOrPath.substr(slash + 1)))
                if (t->object().activeInHierarchy())
                    return &t->object();
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

// Appends to out without clearing it, so results from several scenes can be gathered in one
// vector.
void Scene::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag)
            out.push_back(o.get());
}

} // namespace sl
