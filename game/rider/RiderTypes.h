#pragma once
namespace sl {
class TypeRegistry;
}

namespace game {

// Registers the two-wheelers' effects: sound, skid marks, dashboard.
void registerRiderTypes(sl::TypeRegistry& registry);

} // namespace game
