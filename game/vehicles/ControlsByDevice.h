#pragma once
// Shows the keyboard controls or the touch controls of a control set, whichever the device is played with.
// A keyboard component rewrites the hub every frame, so the two must never be live together.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class ControlsByDevice : public sl::Component {
public:
    sl::Ref<sl::SceneObject> keyboardControls; // shown where there is no touch screen
    sl::Ref<sl::SceneObject> touchControls;    // shown on a touch screen

    void onCreate() override;
};

void registerControlsByDevice(sl::TypeRegistry& registry);

} // namespace game
