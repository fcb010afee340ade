/*
 * Works out where a rectangle lies on screen from its anchors, pivot, offsets and scales. Layout
 * runs from the root canvas down: placementOf climbs to that canvas first, then places each object
 * within its parent on the way back, and an object without an AnchoredRect hands its parent's
 * placement on. The result is kept in placement_, which screenPointToLocal reads as it stands, so
 * a layout must have run before it.
 */
#include "engine/ui/AnchoredRect.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace sl {

RectLayoutInput AnchoredRect::layoutInput() const {
    RectLayoutInput in;
    in.anchorMin = anchorMin;
    in.anchorMax = anchorMax;
    in.pivot = pivot;
    in.sizeOffset = sizeOffset;
    in.anchoredPosition = anchoredPosition;
    const Transform& t = transform();
    // The three scales multiply, so an animation and a press can act together: 1 * 1.1 * 0.9 gives
    // 0.99.
    in.scale = glm::vec2(t.localScale()) * animationScale * pressScale;
    // The turn on screen is the turn of the local x axis in the x-y plane (the z part of the rotation).
    const glm::vec3 x = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // An x axis pointing straight along z has no direction in the plane, so the angle is then
    // taken as 0.
    in.angleDegrees = (x.x == 0.0f && x.y == 0.0f) ? 0.0f : glm::degrees(std::atan2(x.y, x.x));
    return in;
}

const UiPlacement& AnchoredRect::layoutIn(const UiPlacement& parent) {
    const RectLayout l = layoutRect(parent.rect, layoutInput());
    placement_.rect = l.rect;
    // The right-hand factor applies first: a point goes from this rectangle's frame to the
    // parent's, then to the screen.
    placement_.toScreen = parent.toScreen * l.toParent;
    laidOut_ = true;
    return placement_;
}

namespace {

// The placement of `object` computed from the root canvas down; false when there is no canvas above it.
bool placementOf(SceneObject& object, glm::ivec2 screen, UiPlacement& out) {
    // Only a root canvas ends the climb; a nested one is placed like any other object.
    if (Canvas* canvas = object.findComponent<Canvas>(); canvas && canvas->isRoot()) {
        out = canvas->layout(screen.x, screen.y);
        return true;
    }
    SceneObject* parent = object.parent();
    if (!parent)
        return false;
    UiPlacement parentPlacement;
    if (!placementOf(*parent, screen, parentPlacement))
        return false;
    if (AnchoredRect* rt = object.findComponent<AnchoredRect>())
        out = rt->layoutIn(parentPlacement);
    else
        out = parentPlacement;
    return true;
}

glm::ivec2 currentScreen(const SceneObject& object) {
    if (Runtime* rt = Runtime::tryCurrent())
        return {rt->input().screenWidth(), rt->input().screenHeight()};
    if (Canvas* c = object.findComponentInParent<Canvas>(); c && c->laidOut())
        return c->screenSize();
    return {1280, 720};
}

} // namespace

bool AnchoredRect::refreshLayout() {
    UiPlacement p;
    return placementOf(object(), currentScreen(object()), p);
}

void AnchoredRect::screenCorners(glm::vec2 out[4]) {
    if (!refreshLayout()) {
        for (int i = 0; i < 4; ++i)
            out[i] = glm::vec2(0.0f);
        return;
    }
    const UiRect& r = placement_.rect;
    out[0] = placement_.toScreen.apply({r.min.x, r.min.y});
    out[1] = placement_.toScreen.apply({r.min.x, r.max.y});
    out[2] = placement_.toScreen.apply({r.max.x, r.max.y});
    out[3] = placement_.toScreen.apply({r.max.x, r.min.y});
}

bool screenPointToLocal(const AnchoredRect& rect, glm::vec2 screenPoint, glm::vec2& local) {
    if (!rect.laidOut())
        return false;
    UiTransform2D inv;
    // Without an inverse, local is left untouched.
    if (!rect.toScreen().inverse(inv))
        return false;
    local = inv.apply(screenPoint);
    return true;
}

} // namespace sl
