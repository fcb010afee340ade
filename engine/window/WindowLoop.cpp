/*
 * Runs the game in a window until it is closed, the runtime asks to quit or the frame count is
 * reached, then returns 0, or 1 on a failure. Each pass polls events into the input, lets the
 * runtime advance and draw one frame, reads pixels back if a screenshot needs them, swaps, and
 * hands the timings to the overlay and the stats. The window is the first local, so it and its
 * context outlive the renderer and presenter. A frame's stats record is held back one pass,
 * because its total is known only when the next one starts.
 */
#include "engine/window/WindowLoop.h"

#include <chrono>

#include <SDL.h>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureFiles.h"
#include "engine/scene/Runtime.h"
#include "engine/window/DebugOverlay.h"
#include "engine/window/ScenePresenter.h"
#include "engine/window/SdlInput.h"
#include "engine/window/UiPictures.h"

namespace sl {

namespace {
using Clock = std::chrono::steady_clock;
double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
} // namespace

int runWindowLoop(Runtime& runtime, const WindowLoopOptions& options) {
    auto opened = Window::open(options.window);
    if (!opened) {
        SL_LOG_ERROR("render", opened.error());
        return 1;
    }
    Window& window = **opened;
    Renderer renderer;
    if (auto r = renderer.init(); !r) {
        SL_LOG_ERROR("render", r.error());
        return 1;
    }
    installUiPictureLoader();
    SdlInput devices;
    // Phones play by touch; a desktop does when it has a touch screen (or the game was told so).
#ifdef __ANDROID__
    runtime.input().setTouchScreen(true);
#else
    if (SDL_GetNumTouchDevices() > 0)
        runtime.input().setTouchScreen(true);
#endif
    FrameStats stats;
    if (!options.statsFile.empty()) {
        if (auto r = stats.openCsv(options.statsFile); !r) {
            SL_LOG_ERROR("stats", r.error());
            return 1;
        }
    } else {
        stats.keepRecentOnly(); // the overlay's window is all that is needed
    }
    const bool finishFrames = stats.writing();
    renderer.setRenderScale(options.renderScale);
    DebugOverlay overlay;
    overlay.setVisible(options.overlay);
    overlay.setFrameStats(&stats);
    overlay.setGlDescription(window.description());
    ScenePresenter presenter(renderer);
    runtime.setPresenter(&presenter);

    std::vector<uint8_t> pixels;
    bool havePixels = false;
    // Without a frame count the loop may end on a window close, after the last frame was shown: then every
    // frame is read back, which only a screenshot run pays for.
    const bool readEveryFrame = !options.screenshot.empty() && options.frames < 0;
    Input& input = runtime.input();
    auto last = Clock::now();
    FrameRecord pending;
    bool havePending = false;
    long long frame = 0;
    // A count of 0 runs no frame at all; a negative one runs until a quit.
    bool running = options.frames != 0;
    while (running) {
        const auto frameStart = Clock::now();
        const float measured = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
        // The previous frame's total is the time from its start to this one's: what a player sees, with the
        // drawing the driver finished after the swap counted where it cost.
        if (havePending) {
            pending.totalMs = static_cast<double>(measured) * 1000.0;
            stats.record(pending);
            havePending = false;
        }
        last = frameStart;
        // A fixed step goes only to the runtime; devices, overlay and stats keep the measured
        // time. With 0.02 the runtime is given 0.02 s even if the last frame took 0.005 s.
        const float seconds = options.fixedFrameSeconds > 0.0f ? options.fixedFrameSeconds : measured;

        const glm::ivec2 windowSize = window.size();
        const glm::ivec2 drawable = window.drawableSize();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
                // The queue is still drained after a quit; the check below then leaves before
                // another frame is run.
                continue;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F11)
                    window.toggleFullscreen();
                if (e.key.keysym.sym == SDLK_F1)
                    overlay.toggle();
            }
            devices.handle(e, input, windowSize, drawable);
        }
        if (!running)
            break;
        input.setScreenSize(drawable.x, drawable.y);
        presenter.setScreenSize(drawable.x, drawable.y);
        presenter.setOverlay(&overlay, measured);
        devices.update(input, measured);

        const int64_t stepsBefore = runtime.time().physicsStepCount;
        const auto frameWorkStart = Clock::now();
        runtime.frame(seconds);
        const double frameWorkMs = millisSince(frameWorkStart);
        ++frame;
        // The frame is already counted here, so with frames = 3 the third pass sees 3 >= 3 and is
        // the last; its record gets number 2.
        const bool lastFrame = runtime.quitRequested() || (options.frames > 0 && frame >= options.frames);
        if (!options.screenshot.empty() && (lastFrame || readEveryFrame)) {
            // Must come before the swap, since the back buffer's contents are undefined after it.
            renderer.readPixels(pixels);
            havePixels = true;
        }
        const auto swapStart = Clock::now();
        window.swap();
        if (finishFrames)
            renderer.finish();
        else
            renderer.throttle();
        const double swapMs = millisSince(swapStart);

        FrameTimes t;
        t.drawMs = presenter.lastDrawMs();
        // The time around runtime.frame() includes the presenter's drawing, so that part is taken
        // off: 12 ms of work with 5 ms of drawing leaves 7 ms of update. The clamp keeps a small
        // disagreement between the two timings from going negative.
        t.updateMs = std::max(0.0, frameWorkMs - t.drawMs);
        t.frameMs = static_cast<double>(measured) * 1000.0;
        // The counter is a running total: 120 before and 122 after means 2 steps in this frame.
        t.physicsSteps = static_cast<int>(runtime.time().physicsStepCount - stepsBefore);
        t.physicsMs = runtime.time().lastFramePhysicsMilliseconds;
        overlay.record(t);
        FrameRecord& r = pending;
        r.frame = frame - 1;
        r.gameTime = runtime.time().gameTime;
        r.updateMs = t.updateMs;
        r.physicsMs = t.physicsMs;
        r.drawMs = t.drawMs + swapMs;
        r.totalMs = millisSince(frameStart); // until the next frame starts (or the loop ends)
        r.drawCalls = renderer.stats().drawCalls;
        havePending = true;
        if (lastFrame)
            running = false;
    }
    // Set only when the loop ended through a last frame, whose record keeps the provisional total
    // from its own pass. On a window close, the top of that pass has already recorded the previous
    // frame and cleared the flag.
    if (havePending)
        stats.record(pending);
    // The presenter is a local of this function, so the runtime must drop its pointer before the
    // return.
    runtime.setPresenter(nullptr);
    if (stats.writing()) {
        stats.close();
        SL_LOG_INFO("stats", FrameStats::describe(stats.summary()) << "; every frame in " << options.statsFile);
    }
    SL_LOG_INFO("app", "stopped after " << runtime.time().frameCount << " frames in scene \""
                                        << runtime.scenes().activeSceneName() << "\"");

    if (!options.screenshot.empty()) {
        // True after a frame count of 0, or when the window closes before the one pass that is
        // read back.
        if (!havePixels) {
            SL_LOG_ERROR("render", "no frame was drawn, so no screenshot was written to " << options.screenshot);
            return 1;
        }
        if (auto r = writePng(options.screenshot, renderer.width(), renderer.height(), pixels); !r) {
            SL_LOG_ERROR("render", r.error());
            return 1;
        }
        SL_LOG_INFO("render", "screenshot " << renderer.width() << "x" << renderer.height() << " written to "
                                            << options.screenshot);
    }
    return 0;
}

} // namespace sl
