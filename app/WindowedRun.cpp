#include "AppOptions.h"

#include "engine/core/Log.h"

namespace app {

// Until the window module is part of the build the game runs without a window.
int runWindowed(sl::Runtime& runtime, const AppOptions& options) {
    SL_LOG_WARN("app", "this build has no window yet; running headless");
    return runHeadless(runtime, options);
}

} // namespace app
