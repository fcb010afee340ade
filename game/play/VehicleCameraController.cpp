/*
 * Moves the level camera after each frame, once the vehicle has its pose for that frame. onStart
 * takes the targets and chase settings from the selected vehicle; onAfterFrame then handles the
 * view key, restarts the chase state if the mode changed, and runs either the fixed view or the
 * chase. The chase keeps the target's last position, a smoothed velocity and a wanted heading
 * between frames, while the camera's own transform holds the damped height and turn. A live
 * chaseDriver replaces only the chase step.
 */
#include "game/play/VehicleCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
// Below this horizontal speed (m/s) the travel direction is too noisy to follow; the heading stays.
constexpr float kMinFollowSpeed = 1.0f;

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
} // namespace

// From 350 to 10 the raw difference is -340, which wraps to 20, so t = 0.5 gives 360. The result
// is not wrapped back into one turn, and a difference of exactly 180 turns the positive way.
float blendAngleDegrees(float from, float to, float t) {
    // The signed difference wrapped into (-180, 180]: the shorter way round.
    float d = std::fmod(to - from, 360.0f);
    // fmod keeps the sign of its first argument, so d can be anywhere between -360 and 360 here.
    if (d < 0.0f)
        d += 360.0f;
    if (d > 180.0f)
        d -= 360.0f;
    return from + d * clamp01(t);
}

void VehicleCameraController::onStart() {
    m_transform = &transform();
    sl::SceneObject* vehicle = VehicleManager::SelectedCar.get();
    if (!vehicle) {
        SL_LOG_WARN("game", object().path() << ": no vehicle is selected; the camera stays where it is");
        return;
    }
    vehicleView = vehicle->findComponent<VehicleViewConfig>();
    sl::SceneObject* look = vehicle->child(0);
    sl::SceneObject* fixed = vehicle->child(1);
    // A missing child leaves its reference null; the view functions test for that and then leave
    // the camera where it is.
    target = look ? &look->transform() : nullptr;
    targetFixedPosition = fixed ? &fixed->transform() : nullptr;
    if (!look)
        SL_LOG_WARN("game", object().path() << ": vehicle \"" << vehicle->name()
                                            << "\" has no child 0 to follow; the camera stays where it is");
    if (VehicleViewConfig* view = vehicleView.get()) {
        // Replaces these three values from the scene data; the damping rates and followVelocity
        // stay the camera's own.
        smoothFollowSettings.distance = view->viewDistance;
        smoothFollowSettings.height = view->viewHeight;
        smoothFollowSettings.viewHeightRatio = view->viewHeight_Ratio;
    } else {
        SL_LOG_WARN("game", object().path() << ": vehicle \"" << vehicle->name()
                                            << "\" has no VehicleViewConfig; the chase keeps the camera's own "
                                               "distance and height");
    }
}

void VehicleCameraController::onAfterFrame() {
    // The key goes through all three views, 0, 1, 2 and back to 0, while ChangeCameraView settles
    // into alternating 1 and 2.
    if (runtime().input().keyDown(changeCameraKey))
        mode = mode == Mode::TopView ? Mode::Fixed : static_cast<Mode>(static_cast<int>(mode) + 1);
    // Comparing with the last frame's mode catches a change from the key, the button or a direct
    // write. The restart matters because the fixed views do not update m_smoothLastPos: 100 m
    // driven meanwhile would read as 5000 m/s in a 0.02 s frame.
    if (mode != m_prevMode) {
        ResetCamera();
        m_prevMode = mode;
    }
    switch (mode) {
    case Mode::Fixed:
    case Mode::TopView: fixedView(); break;
    case Mode::SmoothFollow:
        if (!chaseDriver || !chaseDriver->isLive())
            chaseView(time().frameDelta);
        break;
    default: break;
    }
}

void VehicleCameraController::ChangeCameraView() {
    if (mode == Mode::TopView)
        mode = Mode::SmoothFollow;
    else if (mode == Mode::SmoothFollow)
        mode = Mode::TopView;
    else
        mode = static_cast<Mode>(static_cast<int>(mode) + 1);
}

// Only the chase state is reset, not the camera, which then eases over from where it stands. The
// velocity is seeded at 2 m/s along the target's forward direction, so smoothing begins from a
// real heading instead of zero.
void VehicleCameraController::ResetCamera() {
    sl::Transform* t = target.get();
    if (!t)
        return;
    m_smoothLastPos = t->position();
    m_smoothVelocity = t->forward() * 2.0f;
    m_smoothTargetAngle = t->eulerAngles().y;
}

void VehicleCameraController::fixedView() {
    // A vehicle without a fixed viewpoint is viewed from the followed point itself.
    sl::Transform* view = targetFixedPosition ? targetFixedPosition.get() : target.get();
    if (!view)
        return;
    transform().setPositionAndRotation(view->position(), view->rotation());
}

// The chase, with dt the frame time (s):
//   v        = horizontal part of (p - p_last) / dt                       measured travel, m/s
//   v_s      = v_s + (v - v_s) * clamp(velocityDamping * dt)   if |v| > 1   smoothed travel
//   heading* = atan2(v_s.x, v_s.z) in degrees                  if |v| > 1   else kept
//   heading  = blend the shorter way from the camera's heading toward heading*, by rotationDamping * dt
//   y        = camera y + (p.y + height - camera y) * clamp(heightDamping * dt)
//   camera   = p - R_y(heading) * (0, 0, distance), at height y, looking at p + up * height * viewHeightRatio
void VehicleCameraController::chaseView(float dt) {
    sl::Transform* t = target.get();
    if (!t)
        return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const glm::vec3 p = t->position();
    // A paused frame (dt = 0) measures no travel: dividing by it would poison the smoothed velocity for good.
    if (dt > 0.0f) {
        // Speed is measured from positions, so no physics body is needed: 0.4 m in 0.02 s gives 20
        // m/s. The vertical part is dropped so that a jump or fall does not count as travel.
        glm::vec3 v = (p - m_smoothLastPos) / dt;
        v.y = 0.0f;
        if (glm::length(v) > kMinFollowSpeed) {
            // Smoothing the vector rather than the angle avoids a jump where the heading wraps.
            // With a damping of 5 and dt = 0.02, a tenth of the gap closes each frame; the clamp
            // keeps a long frame from overshooting.
            m_smoothVelocity += (v - m_smoothVelocity) * clamp01(s.velocityDamping * dt);
            // The arguments are x then z, so travel along +z is 0 degrees and along +x is 90,
            // matching the rotation used for the offset below.
            m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * kDegreesPerRadian;
        }
    }
    // Stored on slow and paused frames too, so the next measurement covers one frame of movement
    // only.
    m_smoothLastPos = p;
    // The target's own facing then overrides the travel direction, so the camera stays behind a
    // vehicle that reverses instead of swinging round.
    if (!s.followVelocity)
        m_smoothTargetAngle = t->eulerAngles().y;

    sl::Transform& cam = transform();
    const float wantedHeight = p.y + s.height;
    // Starting from the camera's present angle spreads the turn over several frames; a dt of 0
    // gives a fraction of 0 and leaves the heading unchanged.
    const float heading = blendAngleDegrees(cam.eulerAngles().y, m_smoothTargetAngle, s.rotationDamping * dt);
    const float height = cam.position().y + (wantedHeight - cam.position().y) * clamp01(s.heightDamping * dt);

    // At heading 90 and distance 6 the offset is 6 m along x, which puts the camera at p.x - 6.
    // Only yaw is used, so the horizontal distance is exact, and the height is replaced by the
    // damped one.
    glm::vec3 pos = p - sl::eulerToQuat(glm::vec3(0.0f, heading, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f) * s.distance;
    pos.y = height;
    cam.setPosition(pos);
    // Aimed after the move, because the direction depends on the new position. A height of 2 with
    // a ratio of 0.5 looks 1 m above the target.
    cam.lookAt(p + glm::vec3(0.0f, 1.0f, 0.0f) * s.height * s.viewHeightRatio);
}

void registerVehicleCameraController(sl::TypeRegistry& r) {
    // These numbers must match the values of Mode, because onAfterFrame steps through the views by
    // number.
    r.enumeration<VehicleCameraController::Mode>(
        "VehicleCameraController.Mode", {{"Fixed", 0}, {"SmoothFollow", 1}, {"TopView", 2}});
    r.record<CameraSmoothFollowSettings>("CameraSmoothFollowSettings")
        .field("distance", &CameraSmoothFollowSettings::distance, "m")
        .field("height", &CameraSmoothFollowSettings::height, "m")
        .field("viewHeightRatio", &CameraSmoothFollowSettings::viewHeightRatio, "ratio")
        .field("heightDamping", &CameraSmoothFollowSettings::heightDamping, "1/s")
        .field("rotationDamping", &CameraSmoothFollowSettings::rotationDamping, "1/s")
        .field("followVelocity", &CameraSmoothFollowSettings::followVelocity)
        .field("velocityDamping", &CameraSmoothFollowSettings::velocityDamping, "1/s");
    r.record<CameraOrbitSettings>("CameraOrbitSettings")
        .field("distance", &CameraOrbitSettings::distance, "m")
        .field("horizontalSpeed", &CameraOrbitSettings::horizontalSpeed, "degrees per unit of input")
        .field("verticalSpeed", &CameraOrbitSettings::verticalSpeed, "degrees per unit of input")
        .field("distanceSpeed", &CameraOrbitSettings::distanceSpeed, "m per unit of input")
        .field("minVerticalAngle", &CameraOrbitSettings::minVerticalAngle, "degrees")
        .field("maxVerticalAngle", &CameraOrbitSettings::maxVerticalAngle, "degrees")
        .field("minDistance", &CameraOrbitSettings::minDistance, "m")
        .field("maxDistance", &CameraOrbitSettings::maxDistance, "m")
        .field("orbitDamping", &CameraOrbitSettings::orbitDamping, "1/s")
        .field("distanceDamping", &CameraOrbitSettings::distanceDamping, "1/s");
    // The chase state is registered along with the settings, but chaseDriver is not, so the
    // registry does not know it and code has to set it.
    r.component<VehicleCameraController>("VehicleCameraController")
        .field("mode", &VehicleCameraController::mode, "Fixed, SmoothFollow or TopView")
        .field("target", &VehicleCameraController::target)
        .field("targetFixedPosition", &VehicleCameraController::targetFixedPosition)
        .field("changeCameraKey", &VehicleCameraController::changeCameraKey, "key code")
        .field("orbitSettings", &VehicleCameraController::orbitSettings)
        .field("smoothFollowSettings", &VehicleCameraController::smoothFollowSettings)
        .field("m_transform", &VehicleCameraController::m_transform)
        .field("m_prevMode", &VehicleCameraController::m_prevMode)
        .field("vehicleView", &VehicleCameraController::vehicleView)
        .field("m_smoothLastPos", &VehicleCameraController::m_smoothLastPos, "m")
        .field("m_smoothVelocity", &VehicleCameraController::m_smoothVelocity, "m/s")
        .field("m_smoothTargetAngle", &VehicleCameraController::m_smoothTargetAngle, "degrees")
        .method("ChangeCameraView", &VehicleCameraController::ChangeCameraView)
        .method("ResetCamera", &VehicleCameraController::ResetCamera);
}

} // namespace game
