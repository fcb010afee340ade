#pragma once
// Keyboard controls of the motorbikes: every frame they rewrite the motorbike hub on "gameScenario" from the
// keys and the "Vertical"/"Horizontal" axes. Key Z toggles the stability assist (ESPMode).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/twowheel/MotorBikeControl.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class keyboardControlsBike : public sl::Component {
public:
    sl::Ref<sl::SceneObject> ctrlHub;            // the object "gameScenario", found when created
    sl::Ref<MotorBikeControl> outsideControls;   // its motorbike hub

    void onCreate() override;
    void onFrame() override;
};

void registerKeyboardControlsBike(sl::TypeRegistry& registry);

} // namespace game
