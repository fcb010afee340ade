#pragma once
// A minimal keyboard driver for a car: once space has gone down, the two rear wheels are driven with a fixed
// motor torque every frame from then on.
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class carScript : public sl::Component {
public:
    sl::Ref<sl::WheelCollider> wheelRR; // rear right wheel
    sl::Ref<sl::WheelCollider> wheelRL; // rear left wheel
    int enginePower = 0;                // N·m of motor torque on each rear wheel
    bool go = false;                    // set by the first press of space; nothing clears it

    void onFrame() override;
};

void registerCarScript(sl::TypeRegistry& registry);

} // namespace game
