#pragma once
// The rectangle of a UI object inside its parent's rectangle (or the canvas): anchors, pivot, size delta and
// anchored position, in rect units (screen pixels divided by the canvas scale). The object's Transform adds
// its local scale (x, y) and its turn about z, both about the pivot; the Transform's position is not used by
// the UI. The layout model is written down at layoutRect() in UiRect.h.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sl {

class AnchoredRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};        // 0 ... 1 of the parent rectangle
    glm::vec2 anchorMax{0.5f};        // 0 ... 1 of the parent rectangle
    glm::vec2 pivot{0.5f};            // 0 ... 1 of the own rectangle
    glm::vec2 sizeOffset{100.0f};      // rect units added to the anchor box's size
    glm::vec2 anchoredPosition{0.0f}; // rect units from the anchor reference point to the pivot
    // Extra factor on the shown size about the pivot, for UI animations (pulsing buttons); 1 = none.
    glm::vec2 animationScale{1.0f};
    // Extra factor set by a Button on its own rectangle while it is held (press feedback); 1 = none.
    float pressScale = 1.0f;

    // The last layout (done every frame for live canvases, or by refreshLayout()).
    bool laidOut() const { return laidOut_; }
    // The own rectangle, origin at the pivot, rect units.
    const UiRect& rect() const { return placement_.rect; }
    const UiTransform2D& toScreen() const { return placement_.toScreen; }
    const UiPlacement& placement() const { return placement_; }
    glm::vec2 size() const { return placement_.rect.size(); }

    // Lays this rectangle and its ancestors out now for the screen size of the running input (code that needs
    // a position before the first frame's layout). False when the object is not under a canvas.
    bool refreshLayout();
    // Corners in screen pixels, after refreshLayout(): bottom-left, top-left, top-right, bottom-right.
    // When not under a canvas all four are the origin.
    void screenCorners(glm::vec2 out[4]);

    // The inputs of the layout model, with the object's Transform folded in.
    RectLayoutInput layoutInput() const;
    // Lays this rectangle out in its parent's placement and keeps the result.
    const UiPlacement& layoutIn(const UiPlacement& parent);
    // Sets the placement directly (a canvas drives its own rectangle to cover the screen).
    void setPlacement(const UiPlacement& placement) {
        placement_ = placement;
        laidOut_ = true;
    }

private:
    UiPlacement placement_;
    bool laidOut_ = false;
};

// Maps a screen point (pixels, origin bottom-left) into the rectangle's own frame: relative to its pivot, in
// rect units (so a rectangle with its pivot at the bottom-right corner reads x in -width ... 0 and y in
// 0 ... height). The point need not lie inside. False when the rectangle has no layout yet or is squashed to
// nothing (a zero scale); `local` is then left alone. Canvases draw over the screen, so no camera is needed.
bool screenPointToLocal(const AnchoredRect& rect, glm::vec2 screenPoint, glm::vec2& local);

} // namespace sl
