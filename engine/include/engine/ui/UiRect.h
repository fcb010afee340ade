#pragma once
// Rectangle maths of the UI: axis-aligned rectangles in a local frame, the 2D affine maps that carry such a
// frame to screen pixels, the layout of a child rectangle inside its parent's, and how a canvas scales with
// the screen. Pure functions; the components (AnchoredRect, Canvas) feed them.
#include <glm/glm.hpp>

namespace sl {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return 0.5f * (min + max); }
    // Edges count as inside.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// p' = linear * p + offset (column vectors). `linear` holds rotation and scale.
struct UiTransform2D {
    glm::mat2 linear{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 apply(glm::vec2 p) const { return linear * p + offset; }
    glm::vec2 applyDirection(glm::vec2 d) const { return linear * d; }
    // (a * b).apply(p) == a.apply(b.apply(p))
    UiTransform2D operator*(const UiTransform2D& b) const {
        return {linear * b.linear, linear * b.offset + offset};
    }
    // False when the map squashes the plane (a zero scale); `out` is then left alone.
    bool inverse(UiTransform2D& out) const;
    // Counter-clockwise turn of the local x axis on screen, degrees.
    float angleDegrees() const;
    // Length of the images of the local x and y unit vectors (how many pixels one local unit covers).
    glm::vec2 axisScale() const { return {glm::length(linear[0]), glm::length(linear[1])}; }

    static UiTransform2D translation(glm::vec2 t) { return {glm::mat2(1.0f), t}; }
    static UiTransform2D scaling(glm::vec2 s) { return {glm::mat2(s.x, 0.0f, 0.0f, s.y), glm::vec2(0.0f)}; }
    static UiTransform2D rotation(float degreesCounterClockwise);
};

// Where a rectangle is on screen: the rectangle in its own frame and the map from that frame to screen
// pixels.
struct UiPlacement {
    UiRect rect;
    UiTransform2D toScreen;
};

// What places a rectangle inside its parent's rectangle. Units are those of the canvas ("rect units": screen
// pixels divided by the canvas scale).
struct RectLayoutInput {
    glm::vec2 anchorMin{0.5f};        // 0 ... 1 of the parent rectangle
    glm::vec2 anchorMax{0.5f};        // 0 ... 1 of the parent rectangle
    glm::vec2 pivot{0.5f};            // 0 ... 1 of the own rectangle; the local origin and the turning point
    glm::vec2 sizeOffset{100.0f};      // rect units added to the size of the anchor box
    glm::vec2 anchoredPosition{0.0f}; // rect units from the anchor reference point to the pivot
    glm::vec2 scale{1.0f};            // factor about the pivot
    float angleDegrees = 0.0f;        // counter-clockwise turn about the pivot
};

struct RectLayout {
    UiRect rect;            // the own rectangle in its own frame (origin at the pivot)
    UiTransform2D toParent; // own frame -> parent frame
};

// The layout model, with P the parent's rectangle in the parent's frame:
//   anchor box       A = [P.min + anchorMin * P.size, P.min + anchorMax * P.size]
//   size             s = A.size + sizeOffset
//   pivot position   q = A.min + pivot * A.size + anchoredPosition          (parent frame)
//   own rectangle    [-pivot * s, (1 - pivot) * s]                           (own frame)
//   own -> parent    p -> q + R(angle) * (scale * p)
RectLayout layoutRect(const UiRect& parent, const RectLayoutInput& in);

// How a canvas maps its rect units to screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,   // one rect unit is `scaleFactor` pixels whatever the screen
    ScaleWithScreenSize, // the reference resolution is stretched to the screen (below)
};

// Scale of a canvas that scales with the screen, for a screen of `screen` pixels:
//   s = 2 ^ ((1 - m) * log2(screen.x / reference.x) + m * log2(screen.y / reference.y))
// with m = match (0 follows the width, 1 the height, between them a geometric blend). A degenerate reference
// or screen size gives 1.
float canvasScaleForScreen(glm::vec2 screen, glm::vec2 reference, float match);

} // namespace sl
