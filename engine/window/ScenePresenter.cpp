/*
 * Draws one frame in layers, each over the one before: camera views, quads recorded by components,
 * UI quads, then the debug overlay. The CPU time is taken before the overlay is drawn, so its cost
 * isn't part of the figure.
 */
#include "engine/window/ScenePresenter.h"

#include <chrono>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/window/DebugOverlay.h"

namespace sl {

void ScenePresenter::present(Runtime& runtime) {
    const auto start = std::chrono::steady_clock::now();
    renderer_.beginFrame(width_, height_);

    // Collected once per frame; each camera draws from the same lists.
    collector_.collect(lists_);
    for (Camera* camera : collector_.cameras())
        renderer_.drawView(camera->viewSetup(), lists_);
    renderer_.endViews();

    // Components record quads in their drawing hooks; what is drawn is gone before the next frame.
    ImmediateLayer& layer = ImmediateLayer::instance();
    runtime.drawImmediate();
    renderer_.drawQuads(layer.quads());
    layer.clear();

    uiQuads_.clear();
    collectUiQuads(runtime, width_, height_, uiQuads_);
    renderer_.drawQuads(uiQuads_);

    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (overlay_)
        overlay_->draw(renderer_, runtime, realSeconds_);
}

} // namespace sl
