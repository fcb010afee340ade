#pragma once
// Registers every physics component (and the friction curve, spring and material records) with the type
// registry, so scene and template files can configure them. Field names are the components' own.
namespace sl {

class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);

} // namespace sl
