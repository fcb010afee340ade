#pragma once
// The car's input component. The vehicle router switches it on for cars and off for two-wheelers; until the
// car controls are built it carries no behaviour of its own.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleStandardInput : public sl::Component {};

void registerVehicleStandardInput(sl::TypeRegistry& registry);

} // namespace game
