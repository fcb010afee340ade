/*
 * Pure maths for placing UI rectangles, with no state kept. layoutRect turns anchors, pivot and
 * offsets into a rectangle around its own pivot plus a transform into the parent's space; inverse
 * leads back, so a screen point can be tested in rect space. canvasScaleForScreen weighs screen
 * width against height to get one scale factor.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace sl {

bool UiTransform2D::inverse(UiTransform2D& out) const {
    const float det = glm::determinant(linear);
    // A zero scale flattens the rectangle and can't be undone; out is left as it was, so the
    // result must be checked.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f)
        return false;
    const glm::mat2 inv = glm::inverse(linear);
    out.linear = inv;
    out.offset = -(inv * offset);
    return true;
}

float UiTransform2D::angleDegrees() const {
    const glm::vec2 x = linear[0];
    if (x.x == 0.0f && x.y == 0.0f)
        return 0.0f;
    return glm::degrees(std::atan2(x.y, x.x));
}

UiTransform2D UiTransform2D::rotation(float degreesCounterClockwise) {
    const float a = glm::radians(degreesCounterClockwise);
    const float c = std::cos(a), s = std::sin(a);
    // Columns are the images of the x and y axes.
    return {glm::mat2(c, s, -s, c), glm::vec2(0.0f)};
}

RectLayout layoutRect(const UiRect& parent, const RectLayoutInput& in) {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLow = parent.min + in.anchorMin * parentSize;
    const glm::vec2 anchorHigh = parent.min + in.anchorMax * parentSize;
    const glm::vec2 anchorSize = anchorHigh - anchorLow;
    const glm::vec2 size = anchorSize + in.sizeOffset;
    // Parent 0 to 100, anchors 0 and 1, pivot 0.5, sizeOffset -20: size 80, pivot at 50, so it
    // spans 10 to 90.
    const glm::vec2 pivotPosition = anchorLow + in.pivot * anchorSize + in.anchoredPosition;

    RectLayout out;
    out.rect.min = -in.pivot * size;
    out.rect.max = (glm::vec2(1.0f) - in.pivot) * size;
    // Applied right to left: scale and turn happen about the pivot, which is the rectangle's
    // origin, before the move.
    out.toParent = UiTransform2D::translation(pivotPosition) * UiTransform2D::rotation(in.angleDegrees) *
                   UiTransform2D::scaling(in.scale);
    return out;
}

float canvasScaleForScreen(glm::vec2 screen, glm::vec2 reference, float match) {
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f))
        return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel: double width and half height at match 0.5
    // give 2^0 = 1.
    return std::exp2((1.0f - m) * logWidth + m * logHeight);
}

} // namespace sl
