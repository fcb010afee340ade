#pragma once
// Opening an external link (store page, store search, privacy page) in the system's browser or store app.
#include <string_view>

namespace sl {

// Only http, https and market links are opened; anything else is refused and logged. On the desktop the link
// goes to xdg-open as a single argument (no shell), so no part of it can become a command.
bool openExternalLink(std::string_view url);
// Tests and headless runs: record instead of opening.
void setExternalLinkRecorder(void (*recorder)(std::string_view url));

} // namespace sl
