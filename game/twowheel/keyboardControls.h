#pragma once
// Keyboard controls of the bicycles: every frame they rewrite the bicycle hub on "gameScenario" from the keys
// and the "Vertical"/"Horizontal" axes. The bicycle has no stability assist, so there is no ESP key.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/twowheel/controlHub.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class keyboardControls : public sl::Component {
public:
    sl::Ref<sl::SceneObject> ctrlHub;      // the object "gameScenario", found when created
    sl::Ref<controlHub> outsideControls;   // its bicycle hub

    void onCreate() override;
    void onFrame() override;
};

void registerKeyboardControls(sl::TypeRegistry& registry);

} // namespace game
