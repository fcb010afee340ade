#pragma once
// The nitro boost that every vehicle carries: while the boost is on (for every vehicle at once) and the
// vehicle is below its top boost speed, each physics step pushes the vehicle's body along its own forward axis
// with a fixed acceleration, whatever its mass. Nothing in the game switches the boost on yet.
#include "engine/input/KeyCode.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleNitro : public sl::Component {
public:
    // How the boost is applied; only Acceleration pushes.
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float value = 10.0f;       // m/s², boost strength
    float maxVelocity = 50.0f; // m/s; at and above this speed no boost is applied
    int key = sl::key::N;      // key setting of the boost (not read by the boost itself)

    sl::Ref<sl::RigidBody> m_rigidbody; // the vehicle's body, taken when enabled

    // The boost is on, for every vehicle.
    static bool isNitro;

    void onEnable() override;
    void onPhysicsStep() override;
};

void registerVehicleNitro(sl::TypeRegistry& registry);

} // namespace game
