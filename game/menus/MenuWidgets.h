#pragma once
// Widgets of the menu screens that no Part's component drives: the cash figure and the language switch of the
// settings panel.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/BoundCall.h"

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

// Shows vehicles as display models (the shop's turntable): switches off the named component types on every
// object below it, shown or not, before they run (engine sound, dashboard, skid marks, controls).
class DisplayOnly : public sl::Component {
public:
    std::vector<std::string> components; // registered type names

    void onCreate() override;
};

// The phone's back key (Escape on the desktop) on a menu screen: runs the screen's back action.
class BackKey : public sl::Component {
public:
    std::vector<sl::BoundCall> onBack;

    void onFrame() override;
};

void registerMenuWidgets(sl::TypeRegistry& registry);

} // namespace game
