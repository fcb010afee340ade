#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the localized widgets.
void registerLocalizationTypes(sl::TypeRegistry& registry);
} // namespace game
