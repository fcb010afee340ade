/*
 * Opens a web or store link by starting xdg-open, once the scheme and characters have been
 * checked. A recorder, when set, receives the accepted link instead and no process is started.
 */
#include "engine/platform/ExternalLink.h"

#include <spawn.h>
#include <string>
#include <thread>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace sl {
namespace {
void (*g_recorder)(std::string_view) = nullptr;

bool allowedScheme(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (url.substr(0, scheme.size()) == scheme)
            return url.size() > scheme.size();
    return false;
}
} // namespace

void setExternalLinkRecorder(void (*recorder)(std::string_view)) { g_recorder = recorder; }

bool openExternalLink(std::string_view url) {
    // The explicit length 3 is needed because the literal starts with a NUL and would otherwise be
    // read as empty.
    if (!allowedScheme(url) || url.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
        SL_LOG_WARN("platform", "refused to open a link that is not http, https or market: \"" << url << "\"");
        return false;
    }
    SL_LOG_INFO("platform", "opening link " << url);
    if (g_recorder) {
        g_recorder(url);
        return true;
    }
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    // True means only that the process started; its exit status is collected but not reported.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        SL_LOG_WARN("platform", "could not start xdg-open to open the link");
        return false;
    }
    // Reaped off the main thread so the frame never waits on the browser starting and no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace sl
