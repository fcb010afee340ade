#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the publisher bridge components.
void registerPublisherTypes(sl::TypeRegistry& registry);
} // namespace game
