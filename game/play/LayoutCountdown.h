#pragma once
// On the root of a level layout: the layout's countdown length. When the layout comes to life (spawned by the
// challenge layout component, or shown by the free-mode one) it hands the time to the level controller as its
// LevelTime, before the controller starts (the layout components' objects come first in the scene file).
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class LayoutCountdown : public sl::Component {
public:
    float levelTime = 0.0f; // s: the countdown length of this layout (before the level's bonus)

    void onCreate() override;
};

void registerLayoutCountdown(sl::TypeRegistry& registry);

} // namespace game
