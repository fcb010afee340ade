#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace fuzz {

void setUpOnce() {
    static bool done = [] {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::Log::setSink([](const sl::LogLine&) {});
        sl::Log::setMinLevel(sl::LogLevel::Error);
        return true;
    }();
    (void)done;
}

const std::string& scratchDirectory() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sl-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDirectory(), ec);
        });
        return pattern;
    }();
    return dir;
}

} // namespace fuzz
