#pragma once
// The level's follow camera, on the object "MainCamera". When it starts it binds to the vehicle the router
// activated: child 0 of the vehicle is the point it follows and looks at, child 1 the fixed viewpoint, and the
// vehicle's VehicleViewConfig gives the chase distance and height. After every frame it either chases the
// vehicle from behind with damped turning and climbing, or sits at the fixed viewpoint. The C key cycles the
// views; a UI button calls ChangeCameraView().
#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/play/CameraOrbitSettings.h"
#include "game/play/CameraSmoothFollowSettings.h"
#include "game/play/VehicleViewConfig.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleCameraController : public sl::Component {
public:
    // Fixed and TopView both sit at the fixed viewpoint; SmoothFollow chases. Scene data may hold other
    // numbers, which show nothing.
    enum class Mode { Fixed = 0, SmoothFollow = 1, TopView = 2 };

    Mode mode = Mode::SmoothFollow;
    sl::Ref<sl::Transform> target;              // followed and looked-at point: child 0 of the vehicle
    sl::Ref<sl::Transform> targetFixedPosition; // fixed viewpoint: child 1 of the vehicle
    int changeCameraKey = sl::key::C;           // key code that cycles the views
    CameraOrbitSettings orbitSettings;          // no view orbits yet
    CameraSmoothFollowSettings smoothFollowSettings;

    // State.
    sl::Ref<sl::Transform> m_transform;       // the camera's own transform
    Mode m_prevMode = Mode::SmoothFollow;     // view of the previous frame
    sl::Ref<VehicleViewConfig> vehicleView;   // view settings of the selected vehicle
    glm::vec3 m_smoothLastPos{0.0f};          // m, target position at the previous frame
    glm::vec3 m_smoothVelocity{0.0f};         // m/s, smoothed horizontal velocity of the target
    float m_smoothTargetAngle = 0.0f;         // degrees about the vertical axis that the chase turns toward

    // While this component is live it drives the chase view of this camera (a vehicle's own chase camera,
    // such as the bicycles'); the fixed views stay this controller's.
    sl::Ref<sl::Component> chaseDriver;

    void onStart() override;
    void onAfterFrame() override;

    // UI button: 2 -> 1, 1 -> 2, anything else one up (so it alternates chase and fixed once off Fixed).
    void ChangeCameraView();
    // Restarts the chase from the target's current position and heading.
    void ResetCamera();

private:
    void fixedView();
    void chaseView(float dt);
};

// Turns from `from` toward `to` (degrees) the shorter way round the circle by the fraction t (clamped 0 ... 1).
float blendAngleDegrees(float from, float to, float t);

void registerVehicleCameraController(sl::TypeRegistry& registry);

} // namespace game
