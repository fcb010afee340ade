#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the vehicle routers.
void registerVehicleTypes(sl::TypeRegistry& registry);
} // namespace game
