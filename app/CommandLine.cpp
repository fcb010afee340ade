#include <charconv>

#include "AppOptions.h"

namespace app {

const char* usageText() {
    return "usage: stuntlane [options]\n"
           "  --headless          no window, no sound\n"
           "  --scene NAME        start in that scene\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      where the settings store lives\n"
           "  --set KEY=VALUE     store a setting before the first scene (an integer when VALUE is one)\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --assets DIR        where the game's assets are\n"
           "  --help              this text\n";
}

sl::Result<AppOptions> parseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> sl::Result<std::string> {
            if (i + 1 >= args.size())
                return sl::makeError(a + " needs " + what);
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v)
                return sl::makeError(v.error());
            o.scene = *v;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v)
                return sl::makeError(v.error());
            long long n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n < 0)
                return sl::makeError("--frames needs a whole number of 0 or more, not \"" + *v + "\"");
            o.frames = n;
        } else if (a == "--data-dir") {
            auto v = value("a directory");
            if (!v)
                return sl::makeError(v.error());
            o.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value("a directory");
            if (!v)
                return sl::makeError(v.error());
            o.assetDir = *v;
        } else if (a == "--screenshot") {
            auto v = value("a file name");
            if (!v)
                return sl::makeError(v.error());
            o.screenshot = *v;
        } else if (a == "--set") {
            auto v = value("KEY=VALUE");
            if (!v)
                return sl::makeError(v.error());
            const size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0)
                return sl::makeError("--set needs KEY=VALUE, not \"" + *v + "\"");
            o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else {
            return sl::makeError("unknown argument \"" + a + "\" (try --help)");
        }
    }
    return o;
}

} // namespace app
