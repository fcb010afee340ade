#pragma once
// The UI's pointer dispatch (see PointerEvents.h): once a frame it lays the canvases out for the input's
// screen size, reads the frame's pointers (mouse and every touch, each tracked on its own) and delivers
// presses, drags, releases and clicks.
//
// It belongs right after input is read and before the physics steps, so that a touch reaches the controls
// before the step that uses it. Until the runtime calls process() there, every live canvas runs it from its
// physics-step hook (the first step of the frame) or, in a frame without physics steps (paused), from its
// frame hook; the first call of a frame does the work. An EventSystem component does the same from wherever
// it is placed: put it on the first object of a scene so its step hook runs before the controls' hooks.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiFrame.h"

namespace sl {

class Runtime;

class UiEventSystem : public SceneSystem {
public:
    explicit UiEventSystem(Scene& scene) {}

    // The runtime's dispatcher (it lives with the persistent scene).
    static UiEventSystem& of(Runtime& runtime);

    // Delivers this frame's pointer events; further calls in the same frame do nothing.
    void process(Runtime& runtime);
    // The runtime calls this right after reading input, so every physics step sees this frame's touches.
    void afterInput() override;
    // Delivers them whatever was done this frame (tests, tools).
    void processNow(Runtime& runtime);

    // Pointers holding a press now.
    size_t pressCount() const { return presses_.size(); }
    // The topmost raycast target under a screen point, in the last layout pass.
    SceneObject* objectAt(glm::vec2 screenPoint) const;

private:
    struct Press {
        int pointerId;
        Ref<SceneObject> handler; // null: the press hit a graphic without handlers (it is still taken)
        Ref<SceneObject> pressed;
        Ref<Canvas> canvas;
        glm::vec2 pressPosition;
        glm::vec2 lastPosition;
        bool seen;
    };
    using HandlerCall = void (PointerHandler::*)(const PointerEventData&);

    void press(int pointerId, glm::vec2 position);
    void release(size_t pressIndex, glm::vec2 position, glm::vec2 delta);
    void deliver(const Press& p, HandlerCall call, glm::vec2 position, glm::vec2 delta);
    Press* find(int pointerId);

    UiFrame frame_;
    std::vector<Press> presses_;
    std::vector<Ref<Component>> handlers_; // scratch
    int64_t processedFrame_ = -1;
};

// Runs the dispatcher once a frame (see above).
class EventSystem : public Component {
public:
    void onPhysicsStep() override;
    void onFrame() override;
};

} // namespace sl
