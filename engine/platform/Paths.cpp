/*
 * Decides where user data and assets live, and checks that an asset name stays below its root. An
 * asset directory set by code wins over the environment variable, which wins over the relative
 * default.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>

namespace sl {
namespace {
std::string& assetDirStorage() {
    static std::string dir;
    return dir;
}
} // namespace

std::string defaultDataDirectory() {
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/stuntlane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/stuntlane";
    return "stuntlane-data";
}

std::string assetDirectory() {
    if (!assetDirStorage().empty())
        return assetDirStorage();
    if (const char* env = std::getenv("STUNTLANE_ASSETS"); env && *env)
        return env;
    return "assets";
}

void setAssetDirectory(std::string dir) { assetDirStorage() = std::move(dir); }

bool isAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Compares whole segments, so "a/../b" is refused while "a..b" passes. Moving start past the
    // end finishes the loop after the last segment.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace sl
