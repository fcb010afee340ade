/*
 * Holds the single language table and answers text look-ups for the localized widgets. The first
 * GetInstance call creates the object, parses the table and settles the language from the stored
 * setting, seeding that setting from the launch channel if it is absent. Later calls return the
 * same object until resetInstance drops it.
 */
#include "game/localization/LocalizationManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/TextResource.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/publisher/Constant.h"

namespace game {

namespace {
// A function-local static is built on first call, so the slot exists whenever other code first
// asks for it.
std::unique_ptr<LocalizationManager>& slot() {
    static std::unique_ptr<LocalizationManager> instance;
    return instance;
}
} // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    if (slot())
        return *slot();
    slot() = std::make_unique<LocalizationManager>();
    LocalizationManager& m = *slot();
    m.language = chinese;
    // A missing table is only logged: both dictionaries stay empty and every GetValue returns
    // nothing.
    if (auto table = sl::loadTextResource("My/lang"))
        m.parseTable(*table);
    else
        SL_LOG_ERROR("localization", "the text table is missing: " << table.error());
    sl::SettingsStore& store = sl::Runtime::current().store();
    // Not the bridge's getChannel: a level's bridge is in test mode and would answer "none" (Chinese) for a
    // game started on the overseas channel.
    if (!store.hasKey(keys::lang))
        store.setString(keys::lang, languageForChannel(Constant::launchChannel(sl::Runtime::current())));
    m.setLang(store.getString(keys::lang));
    return m;
}

const char* LocalizationManager::languageForChannel(std::string_view channel) {
    return channel == "overseas" ? english : chinese;
}

// References obtained from GetInstance dangle after this, so fetch the instance again rather than
// keeping one.
void LocalizationManager::resetInstance() { slot().reset(); }

// Returns null when no instance exists and, unlike GetInstance, does not create one.
LocalizationManager* LocalizationManager::existingInstance() { return slot().get(); }

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    // Without a current runtime the language still changes in memory; only the storing is left
    // out.
    if (sl::Runtime* rt = sl::Runtime::tryCurrent())
        rt->store().setString(keys::lang, lan);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    const auto& dic = language == chinese ? dic1 : dic2;
    auto it = dic.find(key);
    if (it == dic.end())
        return std::nullopt;
    return it->second;
}

int LocalizationManager::parseTable(std::string_view table, std::string_view source) {
    int taken = 0, lineNumber = 0;
    size_t start = 0;
    // The test is <= so that an empty remainder still gets a pass; start then becomes size + 1,
    // which ends the loop.
    while (start <= table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string_view::npos)
            end = table.size();
        std::string_view line = table.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (!line.empty() && line.back() == '\r') // a table saved with CR LF line ends
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const size_t a = line.find('=');
        // When there is no first "=", b takes over npos from a, so the single test below catches
        // both missing separators.
        const size_t b = a == std::string_view::npos ? a : line.find('=', a + 1);
        if (b == std::string_view::npos || a == 0) {
            SL_LOG_WARN("localization", source << " line " << lineNumber
                                               << ": needs key=Chinese=English; the line is skipped");
            continue;
        }
        const size_t c = line.find('=', b + 1);
        const std::string key(line.substr(0, a));
        // For "play=开始=Play" a is 4 and b is 7, since each Chinese character takes three bytes
        // only in UTF-8 and positions count bytes; the text between the separators has length b -
        // a - 1.
        const std::string zh(line.substr(a + 1, b - a - 1));
        // A fourth "=" would belong to the English text only if the table allowed it; it does not.
        const std::string en(line.substr(b + 1, c == std::string_view::npos ? std::string_view::npos : c - b - 1));
        if (c != std::string_view::npos)
            SL_LOG_WARN("localization", source << " line " << lineNumber << " (" << key
                                               << "): more than three fields; the extra ones are ignored");
        // dic1 and dic2 are filled in pairs, so checking one is enough to find a repeated key.
        if (dic1.count(key)) {
            SL_LOG_WARN("localization", source << " line " << lineNumber << ": key '" << key
                                               << "' is already in the table; the first entry is kept");
            continue;
        }
        dic1.emplace(key, zh);
        dic2.emplace(key, en);
        ++taken;
        if (end == table.size())
            break;
    }
    return taken;
}

std::string expandLineBreaks(std::string text) {
    // The search resumes just past the inserted line feed, so "a@@b" becomes two lines and "@@@"
    // becomes a line feed followed by "@".
    for (size_t at = text.find("@@"); at != std::string::npos; at = text.find("@@", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace game
