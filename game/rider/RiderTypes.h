#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the rider components (rider, subsystem 5).
void registerRiderTypes(sl::TypeRegistry& registry);
} // namespace game
