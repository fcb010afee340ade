#pragma once
// Turntables and spinners for decoration and the vehicle models.
//   VehicleRotationScript: local Euler angles (0, yaw + 4 °/s × frame time, 0): a turntable that also clears
//                          pitch and roll.
//   WheelRotationScript:   the same at 10 °/s.
//   VehicleRotationScript1: turns about its own forward axis at 40 °/s; the level layout puts one on every
//                          object named "Cylinder002".
// All run on scaled frame time, so a pause stops them.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleRotationScript : public sl::Component {
public:
    void onFrame() override;
};

class WheelRotationScript : public sl::Component {
public:
    void onFrame() override;
};

class VehicleRotationScript1 : public sl::Component {
public:
    void onFrame() override;
};

void registerRotationScripts(sl::TypeRegistry& registry);

} // namespace game
