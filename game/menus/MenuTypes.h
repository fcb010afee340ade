#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the startup notice, the menus, the shop and the music switches.
void registerMenuTypes(sl::TypeRegistry& registry);
} // namespace game
