#pragma once
// The UI's pointer dispatch (see PointerEvents.h): once a frame it lays the canvases out for the input's
// screen size, reads the frame's pointers (mouse and every touch, each tracked on its own) and delivers
// presses, drags, releases and clicks.
//
// It runs right after input is read and before the physics steps (the runtime calls afterInput() on the
// persistent scene's systems), so a touch reaches the controls before the step that uses it, also while
// paused. The first canvas to come to life creates it. process() does the work once a frame; an
// EventSystem component that calls it from its own hooks is left for scenes that want it explicitly.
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
