#pragma once
// Widgets of the menu screens that no Part's component drives: the cash figure and the language switch of the
// settings panel.
#include <string>

#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

// Shows "Cash" on the Text of its object, kept up to date every frame.
class CashLabel : public sl::Component {
public:
    std::string prefix; // put before the figure
    void onFrame() override;
};

// Switches between Chinese and English at once (every localized widget follows within the frame).
class LanguageToggle : public sl::Component {
public:
    void Toggle();
};

void registerMenuWidgets(sl::TypeRegistry& registry);

} // namespace game
