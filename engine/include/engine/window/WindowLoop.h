#pragma once
// The windowed frame loop: opens the window, feeds SDL's events into Input, runs the runtime's frames with the
// scene presenter, and ends on closing the window, on a quit request or after a number of frames.
// Keys of its own (they reach the game too): F1 the debug overlay, F11 fullscreen.
// Every frame's figures (update, physics, draw, total, draw calls) go to a FrameStats that the overlay shows;
// with a stats file they are also written as CSV, each frame waits for the GPU to finish (so its own row counts
// its drawing), and the median, 99th percentile and worst frame are logged at exit.
// The game sets up sound itself (the audio system follows each frame through the runtime). It lets UI images
// load their pictures by resource path on first use.
#include <string>

#include "engine/window/Window.h"

namespace sl {

class Runtime;

struct WindowLoopOptions {
    WindowOptions window;
    long long frames = -1;         // stop after this many frames (−1: run until closed or quit)
    float fixedFrameSeconds = 0.0f; // > 0: every frame counts this long (repeatable runs); else real time
    std::string screenshot;        // PNG of the last frame, "" for none
    bool overlay = false;          // start with the debug overlay shown
    std::string statsFile;         // per-frame figures as CSV, with a summary in the log at exit; "" for none
    float renderScale = 1.0f;      // the 3D scene's resolution as a fraction of the window's (0.25 … 1)
};

// Returns the exit code: 0, or 1 when the window or renderer cannot start or the screenshot cannot be written.
int runWindowLoop(Runtime& runtime, const WindowLoopOptions& options);

} // namespace sl
