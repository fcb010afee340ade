#include "AppOptions.h"

#include <cstdlib>
#include <cstring>

#include "engine/window/WindowLoop.h"

namespace app {

int runWindowed(sl::Runtime& runtime, const AppOptions& options) {
    sl::WindowLoopOptions loop;
    loop.window.title = "Stuntlane";
    if (options.frames) {
        loop.frames = *options.frames;
        // A counted run is for testers and screenshots: every frame is 1/60 s, as in headless runs, so the
        // same command shows the same picture however fast the machine draws.
        loop.fixedFrameSeconds = 1.0f / 60.0f;
    }
    loop.screenshot = options.screenshot;
    // An offscreen run (tests, screenshots on a machine without a display) has no one listening either.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    loop.sound = !(driver && std::strcmp(driver, "offscreen") == 0);
    return sl::runWindowLoop(runtime, loop);
}

} // namespace app
