#pragma once
// Pointer events of the UI: a press (pointer down) on the topmost raycast-target graphic under the pointer,
// then drags and the release (pointer up) delivered to the element that took the press, wherever the pointer
// is by then, and a click when the release happens over that same element.
//
// The element that takes a press is the hit object or its nearest ancestor (up to the canvas) that carries a
// component implementing PointerHandler; every live handler on that object gets the events.
#include <glm/glm.hpp>

namespace sl {

class SceneObject;
class Canvas;

struct PointerEventData {
    int pointerId = 0;                    // 0 ... for touches, -1 for the mouse
    glm::vec2 position{0.0f};             // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};                // pixels moved since the last frame
    glm::vec2 pressPosition{0.0f};        // where the press began
    SceneObject* pressedObject = nullptr; // the raycast target hit by the press (a stick, a named button)
    SceneObject* currentObject = nullptr; // the raycast target under the pointer now; null over nothing
    SceneObject* handlerObject = nullptr; // the object whose handlers take the events
    Canvas* canvas = nullptr;             // the canvas of the press
    float canvasScale = 1.0f;             // its pixels per rect unit
    // Canvases draw over the screen, so there is no camera to map through; kept for the mapping's sake.
    const void* camera = nullptr;
    // Pointers are valid during the call only.
};

// Implemented by components that take pointer events (touch controls, buttons, event triggers):
//   class TouchPad : public sl::Component, public sl::PointerHandler { ... };
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) {}
    virtual void onDrag(const PointerEventData& data) {}
    virtual void onPointerUp(const PointerEventData& data) {}
    virtual void onPointerClick(const PointerEventData& data) {}
};

} // namespace sl
