/*
 * Serves as the host on desktop, where there is nothing to call: each call is logged and the typed
 * ones answer nullopt. It also picks a distribution channel from the language set in the
 * environment.
 */
#include "engine/platform/HostBridge.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace sl {

std::string DesktopHost::channelForLocale(std::string_view locale) {
    if (locale.empty())
        return {};
    // rfind with position 0 is a prefix test: "zh_CN.UTF-8" matches, "en_US.UTF-8" does not.
    return locale.rfind("zh", 0) == 0 ? "xiaomi" : "overseas";
}

void DesktopHost::chooseChannelFromSystemLanguage() {
    channel_.clear();
    // The first of these that is set names the language of messages, as the C library reads them.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            // Any non-empty value yields a channel, so the first variable that is set decides and
            // later ones are not read.
            channel_ = channelForLocale(v);
            if (!channel_.empty())
                break;
        }
}

std::optional<std::string> DesktopHost::offDeviceChannel() const {
    if (channel_.empty())
        return std::nullopt;
    return channel_;
}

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
