#pragma once
namespace sl {
class TypeRegistry;
}

namespace game {

// Registers the rider components and the two-wheelers' effects (sound, skid marks, dashboard, chase camera).
void registerRiderTypes(sl::TypeRegistry& registry);

} // namespace game
