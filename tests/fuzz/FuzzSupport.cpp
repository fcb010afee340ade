/*
 * Function-local statics build the fuzz targets' shared state on first use, so later inputs in the
 * same process reuse it.
 */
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
    // Never destroyed: the exit handler that removes the directory runs after static objects are gone.
    static const std::string* dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sl-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern then holds the real path.
        if (!mkdtemp(pattern.data()))
            std::abort();
        auto* made = new std::string(pattern);
        // atexit takes a plain function pointer, so the lambda captures nothing; dir is static.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
    return *dir;
}

} // namespace fuzz
