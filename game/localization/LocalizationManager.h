#pragma once
// The game's two languages: one text table with Chinese and English side by side, the current language kept in
// step with the setting "lang", and look-ups by key. Created on first use.
//
// Text table format (the text resource "My/lang"): one entry a line, lines separated by line feeds; each line
// is key=Chinese=English, taken as it stands. "@@" inside a text stands for a line break (the widgets replace
// it). A line without all three fields, an empty key or a repeated key (the first one wins) is skipped with a
// warning naming its line, so a damaged table never stops the game.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class LocalizationManager {
public:
    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";

    std::string language = "zh"; // current language code
    std::unordered_map<std::string, std::string> dic1; // Chinese text by key
    std::unordered_map<std::string, std::string> dic2; // English text by key

    // The instance, created on first use (loads "My/lang", seeds "lang" when absent from the channel the game
    // was started for, and applies it).
    static LocalizationManager& GetInstance();
    // Forgets the instance (tests, and a runtime that is torn down): the next GetInstance loads again.
    static void resetInstance();
    static LocalizationManager* existingInstance();

    // The launch's language rule: English on the overseas store channel, Chinese on every other.
    static const char* languageForChannel(std::string_view channel);

    // Switches the language and stores it under "lang".
    void setLang(const std::string& lan);
    // The text for `key` in the current language: Chinese when the language is exactly "zh", English for every
    // other code. Nothing when the key is absent.
    std::optional<std::string> GetValue(const std::string& key) const;

    // Fills dic1 and dic2 from a table's text; returns the number of entries taken. `source` names the table
    // in warnings.
    int parseTable(std::string_view table, std::string_view source = "My/lang");
};

// "@@" replaced by line feeds.
std::string expandLineBreaks(std::string text);

} // namespace game
