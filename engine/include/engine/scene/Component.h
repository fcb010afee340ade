#pragma once
// A behaviour attached to a scene object. The engine calls its hooks at fixed moments of the frame:
//
//   onCreate      once, when the object is first active (scene load: every object's components are created
//                 in file order before any enable or start hook runs)
//   onEnable      each time it becomes active and enabled
//   onDisable     each time it stops being active and enabled
//   onStart       once, before its first physics step or frame, only while enabled
//   onPhysicsStep every fixed 0.02 s step of scaled game time
//   onFrame       every rendered frame (time().delta() is the scaled frame time, 0 while paused)
//   onAfterFrame  after every component's onFrame (cameras)
//   onIkPass      during animation evaluation, per animation layer
//   onTrigger*/onCollision*  physics contacts, after the world step
//   onDraw        immediate-mode drawing, after 3D drawing
//   onDestroy     when the component or its object is destroyed
#include <string>
#include <string_view>
#include <variant>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace sl {

class SceneObject;
class Transform;
class Scene;
class Runtime;
struct Time;
class Collider;
struct Collision;

// The argument a UI button or a delayed call can bind to a component method.
using MethodArg = std::variant<std::monostate, int, float, std::string, SceneObject*>;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const;
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Object active in the hierarchy, component created and enabled: the hooks run.
    bool isLive() const { return live_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    Ref<Component> ref() { return Ref<Component>(slot_); }
    const LiveSlotPtr& slot() const { return slot_; }

    // Calls a registered method of this component by name after `delaySeconds` of scaled game time.
    // Dropped when the object is destroyed or its scene unloads.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method) const;

    // Starts a timed routine owned by this component; it runs up to its first wait at once.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Hooks; called by the engine only.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The default physics-step, frame, after-frame and drawing hooks tell the scene that this component has
    // nothing to do there, so it is not visited for that hook again (a level of static pieces costs nothing).
    virtual void onPhysicsStep() { markIdle(kIdlePhysicsStep); }
    virtual void onFrame() { markIdle(kIdleFrame); }
    virtual void onAfterFrame() { markIdle(kIdleAfterFrame); }
    virtual void onIkPass(int layerIndex) {}
    virtual void onEnterTrigger(Collider& other) {}
    virtual void onStayInTrigger(Collider& other) {}
    virtual void onLeaveTrigger(Collider& other) {}
    virtual void onCollisionBegin(const Collision& collision) {}
    virtual void onCollisionPersist(const Collision& collision) {}
    virtual void onDraw() { markIdle(kIdleDraw); }
    virtual void onDestroy() {}

    // The registered type name when the component came from the registry, else empty.
    const std::string& typeName() const { return typeName_; }

protected:
    static Runtime& runtime();
    static const Time& time();

private:
    friend class SceneObject;
    friend class Scene;
    enum IdleHook : uint8_t { kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleAfterFrame = 4, kIdleDraw = 8 };
    void markIdle(uint8_t hook);
    uint8_t idleHooks_ = 0; // IdleHook bits: hooks this component's type does not have
    SceneObject* owner_ = nullptr;
    LiveSlotPtr slot_;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;

public:
    void setTypeName(std::string name) { typeName_ = std::move(name); }
};

} // namespace sl
