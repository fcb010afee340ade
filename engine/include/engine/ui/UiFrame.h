#pragma once
// One layout pass over the live canvases of the running scenes: every rectangle placed for the screen size,
// and the live graphics in drawing order (canvases by sort order, then each canvas's tree depth first, a
// parent before its children, siblings in order). Drawing walks it forwards, hit-testing backwards.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace sl {

class Runtime;
class Canvas;
class Graphic;
class SceneObject;

struct UiFrameItem {
    Graphic* graphic;
    Canvas* canvas;
    UiTransform2D fromScreen; // inverse of the graphic's map to the screen
    bool hittable;            // a raycast target with an invertible map
};

class UiFrame {
public:
    // Keeps its storage between passes (no allocation in steady state).
    void build(Runtime& runtime, int screenWidth, int screenHeight);
    const std::vector<UiFrameItem>& items() const { return items_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // The topmost raycast target under a screen point; null when there is none.
    const UiFrameItem* hit(glm::vec2 screenPoint) const;

private:
    void walk(SceneObject& object, const UiPlacement& placement, Canvas* canvas);
    std::vector<UiFrameItem> items_;
    std::vector<Canvas*> canvases_;
};

} // namespace sl
