#pragma once
namespace sl {
class TypeRegistry;
}

namespace game {

// Registers the autopilot's data components (the layouts' racing line).
void registerAutopilotTypes(sl::TypeRegistry& registry);

} // namespace game
