/*
 * Keeps the list of enabled canvases and computes the frame that the rectangles below a canvas are
 * laid out in. A canvas joins the list in onEnable and leaves it in onDisable or its destructor.
 * layout picks the scale, stores the placement and copies it to the canvas's own AnchoredRect.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiEventSystem.h"

namespace sl {

namespace {
// A static inside the function is built on first use, so it does not depend on the initialisation
// order of other files.
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
void forget(Canvas* c) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
} // namespace

Canvas::~Canvas() {
    // Leaves no dangling pointer in the list; forgetting a canvas that is not there does nothing.
    forget(this);
}

const std::vector<Canvas*>& Canvas::liveCanvases() {
    return registry();
}

void Canvas::onEnable() {
    UiEventSystem::of(runtime()); // the dispatcher exists from the first canvas on; it runs after input
    auto& r = registry();
    if (std::find(r.begin(), r.end(), this) == r.end())
        r.push_back(this);
}

void Canvas::onDisable() {
    forget(this);
}


float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return canvasScaleForScreen({static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                                referenceResolution, matchWidthOrHeight);
}

const UiPlacement& Canvas::layout(int screenWidth, int screenHeight) {
    // At least one pixel each way, so a zero-sized window still gives a usable rectangle.
    screen_ = {std::max(screenWidth, 1), std::max(screenHeight, 1)};
    scale_ = scaleFor(screen_.x, screen_.y);
    const glm::vec2 screen(screen_);
    const glm::vec2 half = 0.5f * screen / scale_;
    // The canvas frame: origin at the screen's centre, one unit = scale_ pixels.
    placement_.rect = {-half, half};
    // Scaling applies first, then the shift to the centre. On 1920x1080 at scale 2, half is (480,
    // 270), and that corner lands on (1920, 1080).
    placement_.toScreen =
        UiTransform2D::translation(0.5f * screen) * UiTransform2D::scaling(glm::vec2(scale_));
    if (AnchoredRect* rt = object().findComponent<AnchoredRect>()) {
        // Drive the canvas's own rectangle so code reading it sees the screen.
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
        rt->anchoredPosition = glm::vec2(0.0f);
        rt->sizeOffset = 2.0f * half;
        rt->setPlacement(placement_);
    }
    return placement_;
}

bool Canvas::isRoot() const {
    if (!isLive())
        return false;
    // A canvas above that is not live does not count, so a nested canvas becomes a root while
    // those above it are off.
    for (SceneObject* o = object().parent(); o; o = o->parent())
        for (Canvas* c : o->findComponents<Canvas>())
            if (c->isLive())
                return false;
    return true;
}

} // namespace sl
