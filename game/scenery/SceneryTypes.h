#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers every scenery component type.
void registerSceneryTypes(sl::TypeRegistry& registry);
} // namespace game
