#pragma once
// Shows the picture of the current language on the Image of its own object: `zh` for "zh", `en` for "en"; any
// other language leaves the picture as it is. `key` holds the language last applied.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class LocalizationImage : public sl::Component {
public:
    std::string key; // language last applied
    std::string zh;  // picture (resource path) for Chinese
    std::string en;  // picture for English

    void onCreate() override;
    void onFrame() override;

private:
    void apply();
};

} // namespace game
