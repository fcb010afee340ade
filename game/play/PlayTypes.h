#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers every level-play component type.
void registerPlayTypes(sl::TypeRegistry& registry);
} // namespace game
