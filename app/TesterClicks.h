#pragma once
// --click NAME@FRAME: a tap on a UI element by its object name, through the same pointer path a finger takes (so
// an element hidden or covered by another is not pressed).
#include <vector>

#include "AppOptions.h"

namespace sl {
class Runtime;
class ScriptedInput;
} // namespace sl

namespace app {

// Schedules the taps on `script`. `failed` becomes true when a tap finds no shown element of that name.
void scheduleClicks(sl::Runtime& runtime, sl::ScriptedInput& script, const std::vector<AppOptions::Click>& clicks,
                    bool& failed);

} // namespace app
