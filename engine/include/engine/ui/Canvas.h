#pragma once
// The root of a UI tree, drawn over the 3D scene. Its rectangle covers the screen; its rect units scale with
// the screen from a reference resolution (or stay a fixed number of pixels). Canvases draw in ascending sort
// order, the highest on top; a canvas under another canvas is laid out as part of its parent.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sl {

class Canvas : public Component {
public:
    ~Canvas() override;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f}; // pixels the layout is designed for
    float matchWidthOrHeight = 0.0f;                // 0 ... 1: 0 scales with the width, 1 with the height
    float scaleFactor = 1.0f;                       // pixels per rect unit in ConstantPixelSize mode
    int sortOrder = 0;                              // higher draws later (on top) and takes the pointer first

    // Pixels per rect unit for a screen of w x h pixels.
    float scaleFor(int screenWidth, int screenHeight) const;

    // Lays the canvas out for the screen: its rectangle (origin at the screen's centre, rect units) and
    // the map to screen pixels. A AnchoredRect on the canvas's object is set to match.
    const UiPlacement& layout(int screenWidth, int screenHeight);
    const UiPlacement& placement() const { return placement_; }
    float currentScale() const { return scale_; }
    glm::ivec2 screenSize() const { return screen_; }
    bool laidOut() const { return screen_.x > 0; }

    // A live canvas with no live canvas above it in the hierarchy.
    bool isRoot() const;
    // Every live canvas of every scene, in the order they came to life.
    static const std::vector<Canvas*>& liveCanvases();

    // Enabling a canvas makes sure the pointer dispatcher exists; the runtime runs it right after input.
    void onEnable() override;
    void onDisable() override;

private:
    UiPlacement placement_;
    float scale_ = 1.0f;
    glm::ivec2 screen_{0, 0};
};

} // namespace sl
