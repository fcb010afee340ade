#pragma once
// Scene helpers bound to scene events: each hides the scene object of its name ("V1", "V2").
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class WaypointScript : public sl::Component {
public:
    void HideObj_V1();
    void HideObj_V2();
};

// Holds a reference to the level controller and does nothing else.
class GamePlayScript;
class Mytrigger : public sl::Component {
public:
    sl::Ref<GamePlayScript> gamePlayScript;
};

void registerWaypointScript(sl::TypeRegistry& registry);

} // namespace game
