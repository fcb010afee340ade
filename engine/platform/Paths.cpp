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

} // namespace sl
