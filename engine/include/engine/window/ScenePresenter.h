#pragma once
// Draws a frame of the running scenes: every live camera in order (3D), then the immediate-mode layer (the
// components' drawing hooks run here), then the UI canvases, then the debug overlay.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ImmediateLayer.h"
#include "engine/render/SceneDrawCollector.h"
#include "engine/scene/Runtime.h"

namespace sl {

class Renderer;
class DebugOverlay;

class ScenePresenter : public Presenter {
public:
    explicit ScenePresenter(Renderer& renderer) : renderer_(renderer) {}

    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setOverlay(DebugOverlay* overlay, float realSeconds) {
        overlay_ = overlay;
        realSeconds_ = realSeconds;
    }
    void present(Runtime& runtime) override;

    // CPU time of the last present(), milliseconds.
    double lastDrawMs() const { return lastDrawMs_; }

private:
    Renderer& renderer_;
    DebugOverlay* overlay_ = nullptr;
    float realSeconds_ = 0.0f;
    int width_ = 1280, height_ = 720;
    SceneDrawCollector collector_;
    DrawLists lists_;
    std::vector<Quad> uiQuads_;
    double lastDrawMs_ = 0.0;
};

} // namespace sl
