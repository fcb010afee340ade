#include "engine/ui/UiFrame.h"

#include <utility>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/AnchoredRect.h"

namespace sl {

void UiFrame::build(Runtime& runtime, int screenWidth, int screenHeight) {
    items_.clear();
    canvases_.clear();
    // Root canvases of the running scenes, persistent scene first; then by sort order (stable).
    runtime.scenes().forEachScene([&](Scene& scene) {
        for (Canvas* c : Canvas::liveCanvases())
            if (&c->scene() == &scene && !c->object().destroyed() && c->isRoot())
                canvases_.push_back(c);
    });
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are only a few canvases).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t k = i; k > 0 && canvases_[k - 1]->sortOrder > canvases_[k]->sortOrder; --k)
            std::swap(canvases_[k - 1], canvases_[k]);
    for (Canvas* c : canvases_) {
        const UiPlacement& root = c->layout(screenWidth, screenHeight);
        walk(c->object(), root, c);
    }
}

void UiFrame::walk(SceneObject& object, const UiPlacement& placement, Canvas* canvas) {
    for (const auto& component : object.components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (!g || !g->isLive())
            continue;
        g->setPlacement(placement);
        UiFrameItem item{g, canvas, {}, false};
        item.hittable = g->raycastTarget && placement.toScreen.inverse(item.fromScreen);
        items_.push_back(item);
    }
    for (Transform* child : object.transform().children()) {
        SceneObject& o = child->object();
        if (o.destroyed() || !o.activeInHierarchy())
            continue;
        // An object without a rectangle of its own shares its parent's.
        if (AnchoredRect* rt = o.findComponent<AnchoredRect>())
            walk(o, rt->layoutIn(placement), canvas);
        else
            walk(o, placement, canvas);
    }
}

const UiFrameItem* UiFrame::hit(glm::vec2 screenPoint) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hittable || !it->graphic->isLive())
            continue;
        if (it->graphic->placement().rect.contains(it->fromScreen.apply(screenPoint)))
            return &*it;
    }
    return nullptr;
}

} // namespace sl
