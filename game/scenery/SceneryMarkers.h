#pragma once
// Components that do nothing: scenes carry them as markers.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleScript : public sl::Component {};
class StairsControlScript : public sl::Component {};
class Projectile : public sl::Component {};
class UnlockAnimScript : public sl::Component {
public:
    void UnlockFun() {}
};
class buttonm : public sl::Component {};
class OnAPS : public sl::Component {};

void registerSceneryMarkers(sl::TypeRegistry& registry);

} // namespace game
