#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers every component type of the game (each subsystem's types once).
void registerGameTypes(sl::TypeRegistry& registry);
} // namespace game
