#include "AppOptions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/window/WindowLoop.h"

namespace app {

int runWindowed(sl::Runtime& runtime, const AppOptions& options) {
    sl::WindowLoopOptions loop;
    loop.window.title = "Stuntlane";
    if (options.width > 0 && options.height > 0) {
        loop.window.width = options.width;
        loop.window.height = options.height;
    }
    if (options.frames) {
        loop.frames = *options.frames;
        // A counted run is for testers and screenshots: every frame is 1/60 s, as in headless runs, so the
        // same command shows the same picture however fast the machine draws.
        loop.fixedFrameSeconds = 1.0f / 60.0f;
    }
    loop.screenshot = options.screenshot;
    loop.statsFile = options.stats;
    // The flag wins over the stored setting (a percentage, as a settings menu would keep it).
    if (options.renderScale > 0.0f) {
        loop.renderScale = options.renderScale;
    } else {
        const int32_t percent = runtime.store().getInt("RenderScale", 100);
        loop.renderScale = static_cast<float>(std::clamp(percent, 25, 100)) / 100.0f;
        if (percent != 100 && (percent < 25 || percent > 100))
            SL_LOG_WARN("render", "the stored RenderScale " << percent << " is outside 25 … 100 percent; using "
                                                            << loop.renderScale * 100.0f);
    }
    if (loop.renderScale < 1.0f)
        SL_LOG_INFO("render", "the 3D scene is drawn at " << loop.renderScale * 100.0f << " % of the window's resolution");
    return sl::runWindowLoop(runtime, loop);
}

} // namespace app
