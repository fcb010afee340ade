#pragma once
// Registers the UI components, their fields and records with the type registry (scene files, cloning).
namespace sl {

class TypeRegistry;

// Safe to call more than once.
void registerUiTypes(TypeRegistry& registry);

} // namespace sl
