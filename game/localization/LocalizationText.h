#pragma once
// Keeps the Text on its own object in the current language: the text table's entry for `key`, with "@@" as line
// breaks. A missing key leaves the widget's text as the scene set it.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class LocalizationText : public sl::Component {
public:
    std::string key = " ";

    void onCreate() override;
    void onFrame() override;

private:
    void apply();
};

} // namespace game
