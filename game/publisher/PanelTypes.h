#pragma once
namespace sl {
class TypeRegistry;
}
namespace game {
// Registers the publisher's panels: channel buttons, host-configured panels, reward pop-ups, the pulsing button
// and the numbered level buttons.
void registerPanelTypes(sl::TypeRegistry& registry);
} // namespace game
