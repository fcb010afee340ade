#pragma once
// The command line of the desktop build.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace sl {
class Runtime;
}

namespace app {

struct AppOptions {
    bool headless = false;               // no window, no sound
    std::string scene;                   // start here instead of the first scene of the build list
    std::optional<long long> frames;     // stop after this many frames
    std::string dataDir;                 // where the settings store lives ("" = the player's data directory)
    std::vector<std::pair<std::string, std::string>> settings; // --set KEY=VALUE, in order
    std::string screenshot;              // PNG of the last frame
    std::string assetDir;                // where the assets are ("" = found next to the program)
    struct Hold {
        int key;
        long long from, to; // frames [from, to)
    };
    std::vector<Hold> holds;             // --hold KEY:FROM-TO, scripted key presses for testers
    std::string trace;                   // --trace NAME: print the object's pose and speed every 10 frames
    bool touch = false;                  // --touch: play with the on-screen controls (as on a phone)
    std::optional<uint32_t> soakSeed;    // --soak SEED: random input and the long-run checks (SoakMonitor)
    std::string stats;                   // --stats FILE: per-frame figures as CSV, a summary at exit
    float renderScale = 0.0f;            // --render-scale S (0.25 … 1); 0: the stored "RenderScale" setting
    bool autopilot = false;              // --autopilot: ride the layout's racing line (F8 toggles it in the window)
    int width = 0, height = 0;           // --size WxH: the window's size in pixels (0: the default)
    struct Click {
        std::string name; // object name or path of a UI element
        long long frame;
    };
    std::vector<Click> clicks;           // --click NAME@FRAME: a tap on a UI element, as a player's finger
    std::string channel;                 // --channel NAME: the store channel the desktop host stands for
    bool help = false;
};

// Parses the arguments (without the program name). Errors name the offending argument.
sl::Result<AppOptions> parseCommandLine(const std::vector<std::string>& args);
const char* usageText();
// A key by name ("space", "delete", "up", "rshift", ...), by its character ("2", "z") or by its code; -1 if none.
int parseKeyName(const std::string& name);

// Runs frames without a window at a fixed 1/60 s until --frames or a quit request.
int runHeadless(sl::Runtime& runtime, const AppOptions& options);
// Runs in a window (or offscreen under SDL's offscreen driver); built with the window module.
int runWindowed(sl::Runtime& runtime, const AppOptions& options);

} // namespace app
