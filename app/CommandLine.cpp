/*
 * Turns the argument list into one AppOptions value in a single left-to-right pass and stops at
 * the first argument it cannot accept. Options with a value fetch it through a lambda that also
 * advances the loop index, so each branch only has to check and store. Repeated --set, --hold and
 * --click add to their lists in order, while repeating another option with a value overwrites the
 * earlier one. Nothing is applied here, so a failed parse has no effect beyond its error text. The
 * KEY part of --hold goes through parseKeyName.
 */
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/input/KeyCode.h"

#include "AppOptions.h"

#include "engine/core/Log.h"
#include "game/core/GameKeys.h"

namespace app {

// Adjacent literals join into one string, so the pointer is valid for the whole run and is not
// freed. The text is kept in step with the branches of parseCommandLine by hand.
const char* usageText() {
    return "usage: stuntlane [options]\n"
           "  --headless          no window, no sound\n"
           "  --scene NAME        start in that scene\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      where the settings store lives\n"
           "  --set KEY=VALUE     store a setting before the first scene (an integer when VALUE is one)\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --assets DIR        where the game's assets are\n"
           "  --hold KEY:FROM-TO  hold a key from frame FROM up to frame TO (KEY: a character, space, up, rshift, ...)\n"
           "  --trace NAME        print the object's position, speed and angles every 10 frames\n"
           "                      (NAME \"selected\" follows the level's selected vehicle)\n"
           "  --soak SEED         random input for all of --frames (default 10 game minutes) and a check every\n"
           "                      game minute: non-finite or fallen vehicle, memory, warnings (scripts/soak.sh)\n"
           "  --touch             play with the on-screen controls, as on a phone (the mouse is a finger)\n"
           "  --stats FILE        write each frame's times as CSV (frame, game time, update, physics, draw and\n"
           "                      total ms, draw calls); the median, p99 and worst frame are printed at exit\n"
           "  --render-scale S    draw the 3D scene at S (0.25 to 1) of the window's resolution, the UI at full\n"
           "                      resolution; without it the stored setting RenderScale (percent, default 100)\n"
           "  --size WxH          the window's size in pixels (1920x1080, 2400x1080, 1024x768, ...)\n"
           "  --autopilot         ride the selected vehicle along the layout's racing line through the player's\n"
           "                      controls (F8 switches it on and off in the window); headless, the run\n"
           "                      stops 3 s after the level ends\n"
           "  --click NAME@FRAME  tap the UI element NAME (object name or path) at frame FRAME, as a finger would:\n"
           "                      down at FRAME, up at the next; the run fails when no such element is shown\n"
           "  --channel NAME      the store channel the desktop stands for (none, overseas, xiaomi, hw, ...);\n"
           "                      by default a Chinese system language gives xiaomi and any other overseas\n"
           "  --help              this text\n";
}

// Tries the names, then a single letter or digit, then a number, and that order matters: "2" gives
// 50, the code of the character, and not key code 2.
int parseKeyName(const std::string& name) {
    static const std::pair<const char*, int> named[] = {
        {"space", sl::key::Space},          {"delete", sl::key::Delete},      {"return", sl::key::Return},
        {"escape", sl::key::Escape},        {"up", sl::key::UpArrow},         {"down", sl::key::DownArrow},
        {"left", sl::key::LeftArrow},       {"right", sl::key::RightArrow},   {"rshift", sl::key::RightShift},
        {"lshift", sl::key::LeftShift},     {"rctrl", sl::key::RightControl}, {"lctrl", sl::key::LeftControl},
    };
    // The comparison is exact, so "Space" with a capital matches no name, fails the later steps
    // too and gives -1.
    for (const auto& [n, code] : named)
        if (name == n)
            return code;
    // The casts are needed because isalnum and tolower are undefined for negative values, which a
    // plain char can hold for bytes outside ASCII. Letters are lowered, so "Z" and "z" both give
    // 122.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    int code = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
    // The whole text has to be the number: "12a" leaves end before the last character, and empty
    // or overflowing text sets ec. All of these fall through to -1.
    if (ec == std::errc() && end == name.data() + name.size() && code > 0 && code < sl::key::MaxKey)
        return code;
    return -1;
}

sl::Result<AppOptions> parseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it as an option next. The value is
        // taken whatever it looks like: "--scene --headless" asks for a scene named "--headless".
        // The reference a still names the option afterwards.
        auto value = [&](const char* what) -> sl::Result<std::string> {
            if (i + 1 >= args.size())
                return sl::makeError(a + " needs " + what);
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still returns an
            // error.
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
            // The comparison with the end refuses trailing text such as "60x". 0 is accepted and
            // differs from leaving the option out: a headless run then does no frames, while an
            // empty optional sets no limit.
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
        } else if (a == "--hold") {
            auto v = value("KEY:FROM-TO");
            if (!v)
                return sl::makeError(v.error());
            // Splits at the last colon and at the first dash after it. In "2:0-300" the colon is
            // at 1 and the dash at 3, which gives key "2", from "0" and to "300". A negative FROM
            // leaves the text before the dash empty and so fails below.
            const size_t colon = v->rfind(':');
            const size_t dash = colon == std::string::npos ? std::string::npos : v->find('-', colon);
            AppOptions::Hold h{};
            bool good = colon != std::string::npos && dash != std::string::npos;
            if (good) {
                h.key = parseKeyName(v->substr(0, colon));
                const std::string from = v->substr(colon + 1, dash - colon - 1), to = v->substr(dash + 1);
                auto r1 = std::from_chars(from.data(), from.data() + from.size(), h.from);
                auto r2 = std::from_chars(to.data(), to.data() + to.size(), h.to);
                // The test h.key > 0 turns the -1 of parseKeyName into the error below. TO itself
                // is not held, so "2:5-5" would cover no frame and is refused.
                good = h.key > 0 && r1.ec == std::errc() && r1.ptr == from.data() + from.size() &&
                       r2.ec == std::errc() && r2.ptr == to.data() + to.size() && h.from >= 0 && h.to > h.from;
            }
            if (!good)
                return sl::makeError("--hold needs KEY:FROM-TO with FROM < TO, for example 2:0-300, not \"" + *v + "\"");
            o.holds.push_back(h);
        } else if (a == "--soak") {
            auto v = value("a random seed");
            if (!v)
                return sl::makeError(v.error());
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            // The unsigned type sets the range: from_chars takes no minus sign for it and reports
            // anything above 4294967295 as out of range.
            if (ec != std::errc() || end != v->data() + v->size())
                return sl::makeError("--soak needs a whole number from 0 to 4294967295 as its seed, not \"" +
                                     sl::logValue(*v) + "\"");
            o.soakSeed = seed;
        } else if (a == "--stats") {
            auto v = value("a file name");
            if (!v)
                return sl::makeError(v.error());
            o.stats = *v;
        } else if (a == "--render-scale") {
            auto v = value("a scale from 0.25 to 1");
            if (!v)
                return sl::makeError(v.error());
            float scale = 0.0f;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), scale);
            // Written as "not inside the range" so that NaN, which from_chars can read from text,
            // is refused too; two plain comparisons for "outside" would let it pass. A given scale
            // is thus never 0, the value that means the stored setting.
            if (ec != std::errc() || end != v->data() + v->size() || !(scale >= 0.25f && scale <= 1.0f))
                return sl::makeError("--render-scale needs a number from 0.25 to 1, not \"" + *v + "\"");
            o.renderScale = scale;
        } else if (a == "--trace") {
            auto v = value("an object name");
            if (!v)
                return sl::makeError(v.error());
            o.trace = *v;
        } else if (a == "--set") {
            auto v = value("KEY=VALUE");
            if (!v)
                return sl::makeError(v.error());
            // The first equals sign splits, so the value may hold more of them: "a=b=c" stores
            // "b=c" under "a". An empty value is allowed here, an empty key is not.
            const size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0)
                return sl::makeError("--set needs KEY=VALUE, not \"" + *v + "\"");
            const std::string key = v->substr(0, eq), text = v->substr(eq + 1);
            // A value written as a whole number is stored as an integer, so it must fit one; a key the game
            // reads as an integer takes nothing else (it would be stored as text and read back as its default).
            const bool looksWhole = !text.empty() &&
                                    text.find_first_not_of("0123456789", text[0] == '-' || text[0] == '+') ==
                                        std::string::npos &&
                                    text.size() > size_t(text[0] == '-' || text[0] == '+');
            int32_t n = 0;
            // from_chars reads a minus but not a plus, so a plus is stepped over.
            const char* begin = text.data() + (text[0] == '+');
            // No comparison with the end is needed: looksWhole has already shown that only digits
            // follow the sign, so the one way left to fail is a number out of range.
            const bool fits = looksWhole && std::from_chars(begin, text.data() + text.size(), n).ec == std::errc();
            if (looksWhole && !fits)
                return sl::makeError("--set " + sl::logValue(key) + ": " + sl::logValue(text) +
                                     " is outside the range of a setting (-2147483648 ... 2147483647)");
            // Empty text is not whole, so "KEY=" is refused for an integer key but stores empty
            // text under another key.
            if (!looksWhole && game::isIntegerKey(key))
                return sl::makeError("--set " + key + ": the game reads it as a whole number, not \"" +
                                     sl::logValue(text) + "\"");
            // Writing n back gives one plain form: "+007" becomes "7". runGame parses the text
            // again with from_chars, which would refuse the plus and store a string instead.
            o.settings.emplace_back(key, looksWhole ? std::to_string(n) : text);
        } else if (a == "--click") {
            auto v = value("NAME@FRAME");
            if (!v)
                return sl::makeError(v.error());
            // The last @ splits, so a name may contain one. "PlayButton@120" has it at position
            // 10, which gives the name "PlayButton" and frame 120.
            const size_t at = v->rfind('@');
            long long f = -1;
            if (at == std::string::npos || at == 0 ||
                std::from_chars(v->data() + at + 1, v->data() + v->size(), f).ec != std::errc() || f < 0)
                return sl::makeError("--click needs NAME@FRAME, for example PlayButton@120, not \"" + *v + "\"");
            o.clicks.push_back({v->substr(0, at), f});
        } else if (a == "--channel") {
            auto v = value("a channel name");
            if (!v)
                return sl::makeError(v.error());
            o.channel = *v;
        } else if (a == "--size") {
            auto v = value("WxH");
            if (!v)
                return sl::makeError(v.error());
            const size_t x = v->find('x');
            int w = 0, h = 0;
            // The position is checked first because the pointers after it are built from x.
            // "1024x768" has x at 4, so the width is read from the first four characters and the
            // height from position 5 on.
            const bool ok = x != std::string::npos &&
                            std::from_chars(v->data(), v->data() + x, w).ec == std::errc() &&
                            std::from_chars(v->data() + x + 1, v->data() + v->size(), h).ec == std::errc();
            // The lower bound also keeps an accepted size apart from 0, which stands for the
            // default.
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192)
                return sl::makeError("--size needs WIDTHxHEIGHT in pixels (64 ... 8192), not \"" + *v + "\"");
            o.width = w;
            o.height = h;
        } else {
            // A bare word ends up here as well, since there are no positional arguments.
            return sl::makeError("unknown argument \"" + sl::logValue(a) + "\" (try --help)");
        }
    }
    // Tested after the loop, so the order of the two options on the line does not matter.
    if (o.headless && !o.screenshot.empty())
        return sl::makeError("--screenshot needs a drawn frame and --headless draws none: leave --headless out "
                             "(with SDL_VIDEODRIVER=offscreen it renders without a display)");
    return o;
}

} // namespace app
