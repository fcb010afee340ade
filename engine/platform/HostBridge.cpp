#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"

namespace sl {

void DesktopHost::call(std::string_view method, const std::vector<HostArg>&) {
    SL_LOG_DEBUG("host", "no host on the desktop: \"" << method << "\" not sent");
}

std::optional<int> DesktopHost::callInt(std::string_view method) {
    call(method, {});
    return std::nullopt;
}

std::optional<bool> DesktopHost::callBool(std::string_view method) {
    call(method, {});
    return std::nullopt;
}

std::optional<std::string> DesktopHost::callString(std::string_view method) {
    call(method, {});
    return std::nullopt;
}

} // namespace sl
