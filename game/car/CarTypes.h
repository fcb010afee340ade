#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers every car component type.
void registerCarTypes(sl::TypeRegistry& registry);
} // namespace game
