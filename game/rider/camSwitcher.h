#pragma once
// The bicycle's chase camera. Every frame, after all per-frame updates, with dt the frame time:
//   field of view f += Vertical · 20 · dt, held to 50 ... 85, then eased back toward 60 by 10 °/s
//     (full pedalling widens the view by 10 °/s to 85 − 10·dt, no input returns it to 60);
//   yaw    = shorter-arc blend from the camera's yaw toward the target's by 3·dt (held to 0 ... 1);
//   height = blend from the camera's height toward target y + `height` by 2·dt;
//   position = target − `dist` · (forward of that yaw), at that height;
//   rotation = Euler(`height` · 10, yaw, roll), roll a tenth of the target's lean with its sign
//     (target roll r in 0 ... 360: r/10 for 0 < r < 180, (360 − r)/−10 above 180, unchanged at 0 and 180).
//
// In a level the back camera is the level's main camera (the one the finish view and the audio listener go
// with), so the component shares it with the level's follow camera: the chase view is this component's while
// the follow camera is in its chase mode, and the level's C key still cycles to its fixed views. The main
// camera's object belongs to the level (the finish zone switches it off for the finish view), so this
// component only switches on a back camera object of its own.
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class controlHub;

class camSwitcher : public sl::Component {
public:
    // Fields, in declaration order.
    sl::Ref<sl::Camera> backCamera;      // the chase camera; the level's main camera when not set
    sl::Ref<sl::Camera> aroundCamera;    // kept off
    sl::Ref<sl::Transform> cameraTarget; // followed and looked at
    sl::Ref<sl::Camera> currentCamera;   // always backCamera
    float dist = 3.0f;                   // m behind the target
    float height = 1.0f;                 // m above the target; also the pitch (height × 10 degrees)
    // Orbit settings of the around camera (no step reads them).
    float distance = 3.0f, xSpeed = 10.0f, ySpeed = 10.0f, yMinLimit = -90.0f, yMaxLimit = 90.0f;
    float distanceMin = 2.0f, distanceMax = 10.0f, x = 0.0f, y = 0.0f, smoothTime = 0.2f;
    float xSmooth = 0.0f, ySmooth = 0.0f, xVelocity = 0.0f, yVelocity = 0.0f;
    float currentTargetAngle = 0.0f;     // degrees, the camera's roll
    sl::Ref<sl::SceneObject> ctrlHub;    // "gameScenario"
    sl::Ref<controlHub> outsideControls;

    void onStart() override;
    void onAfterFrame() override;
    void onDestroy() override;

    // The camera step with an explicit frame time (the after-frame hook passes the frame's).
    void cameraStep(float dt);

private:
    bool sharesLevelCamera_ = false;
};

void registerCamSwitcher(sl::TypeRegistry& registry);

} // namespace game
