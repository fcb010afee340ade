#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers every two-wheeler component type.
void registerTwoWheelTypes(sl::TypeRegistry& registry);
} // namespace game
