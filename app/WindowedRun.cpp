#include "AppOptions.h"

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
    return sl::runWindowLoop(runtime, loop);
}

} // namespace app
