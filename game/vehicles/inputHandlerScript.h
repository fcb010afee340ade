#pragma once
// A second router with its own numbering (1-3 bicycle, 4-6 motorbike, 7-10 car): it shows the control set and
// switches the input components on its own object; it activates no vehicle.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class inputHandlerScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> CarControls;
    sl::Ref<sl::SceneObject> BikeControls;
    sl::Ref<sl::SceneObject> CycleControls;
    int currentcar = 0; // vehicle number read when started

    void onStart() override;

    void CycleControlsEnable();
    void BikeControlsEnable();
    void CarControlsEnable();
};

void registerInputHandlerScript(sl::TypeRegistry& registry);

} // namespace game
