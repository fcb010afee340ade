/*
 * Moves a chase camera behind a target once the frame's other updates are done. onStart settles
 * which camera that is: one assigned to the component, or the main camera, shared with the level's
 * VehicleCameraController through its chaseDriver link, which onDestroy takes back. cameraStep
 * first checks that a shared camera is free for the chase, then sets the field of view from the
 * controls, the position and finally the rotation.
 */
#include "game/rider/camSwitcher.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/play/VehicleCameraController.h"
#include "game/twowheel/controlHub.h"

namespace game {

void camSwitcher::onStart() {
    ctrlHub = runtime().scenes().find("gameScenario");
    outsideControls = ctrlHub ? ctrlHub->findComponent<controlHub>() : nullptr;
    if (!backCamera) {
        backCamera = sl::Camera::main();
        // True only when no camera was assigned and a main camera exists. cameraStep relies on it
        // to decide whether it must give way to the follow camera and whether it may switch the
        // camera's object on.
        sharesLevelCamera_ = backCamera.get() != nullptr;
    }
    if (sl::Camera* b = backCamera.get()) {
        b->setEnabled(true);
        if (sharesLevelCamera_)
            if (auto* follow = b->object().findComponent<VehicleCameraController>())
                follow->chaseDriver = this;
    }
    if (sl::Camera* a = aroundCamera.get())
        a->setEnabled(false);
    currentCamera = backCamera;
    if (auto* body = object().findComponent<sl::RigidBody>())
        body->setFreezeRotation(true);
    // An upright target gives 0 here, and cameraStep leaves the roll alone at exactly 0, so the
    // view starts level.
    if (sl::Transform* t = cameraTarget.get())
        currentTargetAngle = t->eulerAngles().z;
}

void camSwitcher::onDestroy() {
    // The link is cleared only while it still points here, so another camSwitcher that has since
    // taken the camera keeps it.
    if (sl::Camera* b = backCamera.get())
        if (auto* follow = b->object().findComponent<VehicleCameraController>(); follow && follow->chaseDriver.get() == this)
            follow->chaseDriver = nullptr;
}

void camSwitcher::onAfterFrame() { cameraStep(time().frameDelta); }

void camSwitcher::cameraStep(float dt) {
    sl::Camera* back = backCamera.get();
    if (!back)
        return;
    if (sharesLevelCamera_) {
        // The level's camera: chase only while its follow camera is in its chase mode and it is switched on.
        if (!back->object().activeInHierarchy())
            return;
        // Returns before anything is written, so the follow camera's other modes keep their own
        // view. With no follow camera on the object the chase goes on.
        if (auto* follow = back->object().findComponent<VehicleCameraController>();
            follow && follow->mode != VehicleCameraController::Mode::SmoothFollow)
            return;
    }
    // 1. The back camera on, the around camera off.
    back->setEnabled(true);
    if (!sharesLevelCamera_)
        back->object().setActive(true);
    if (sl::Camera* around = aroundCamera.get()) {
        around->setEnabled(false);
        around->object().setActive(false);
    }
    currentCamera = back;
    sl::Transform* target = cameraTarget.get();
    // Without a target the camera switching above has still been done, but the view itself stays
    // as it is.
    if (!target)
        return;

    // 2. Field of view with the throttle, each test on the value the previous step left.
    const float vertical = outsideControls ? outsideControls->Vertical : 0.0f;
    // With Vertical 1 and dt 0.1 a view of 60 goes to 62 here and is eased back to 61 below, a net
    // 10 degrees a second.
    float f = back->fieldOfView + vertical * 20.0f * dt;
    if (f > 85.0f)
        f = 85.0f;
    if (f < 50.0f)
        f = 50.0f;
    // The next test sees this one's result: at dt 0.02 a view of 59.9 rises to 60.1 and drops back
    // to 59.9, so it settles within one step of 60, not exactly on it.
    if (f < 60.0f)
        f += 10.0f * dt;
    if (f > 60.0f)
        f -= 10.0f * dt;
    back->fieldOfView = f;

    // 3-5. Turning and height.
    sl::Transform& cam = back->transform();
    const float wantedYaw = target->eulerAngles().y;
    const float wantedHeight = target->position().y + height;
    // At dt 0.02 the camera covers 6% of the gap: from 350 toward 10 degrees it turns 1.2 degrees,
    // through 0 and not the long way round. The clamp stops a long frame from overshooting: at dt
    // 0.5 the share would be 1.5 and is held to 1.
    const float yaw = blendAngleDegrees(cam.eulerAngles().y, wantedYaw, std::clamp(3.0f * dt, 0.0f, 1.0f));
    const float currentHeight = cam.position().y;
    const float newHeight = currentHeight + (wantedHeight - currentHeight) * std::clamp(2.0f * dt, 0.0f, 1.0f);

    // 6-7. Behind the target at that height, looking at it.
    const glm::quat yawRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    // Only the yaw turns the offset, so the target's pitch and lean don't swing the camera about.
    // The height is then replaced by the blended one, which keeps bumps in the target's path from
    // reaching the camera at once.
    glm::vec3 p = target->position() - (yawRotation * glm::vec3(0, 0, 1)) * dist;
    p.y = newHeight;
    cam.setPosition(p);
    cam.lookAt(target->position());

    // 8-9. A tenth of the target's lean as roll; the rotation replaces the look.
    const float r = target->eulerAngles().z;
    // A lean of 20 gives a roll of 2; one of 350, which is 10 degrees the other way, gives (360 −
    // 350) / −10 = −1.
    if (r > 0.0f && r < 180.0f)
        currentTargetAngle = r / 10.0f;
    else if (r > 180.0f)
        currentTargetAngle = (360.0f - r) / -10.0f;
    // The pitch comes from the `height` setting, not from the blended height: at `height` 1 it
    // stays at 10 degrees while the camera is still rising or sinking.
    cam.setEulerAngles({height * 10.0f, yaw, currentTargetAngle});
}

void registerCamSwitcher(sl::TypeRegistry& r) {
    // sharesLevelCamera_ is not registered, since onStart works it out from whether backCamera was
    // set.
    r.component<camSwitcher>("camSwitcher")
        .field("backCamera", &camSwitcher::backCamera)
        .field("aroundCamera", &camSwitcher::aroundCamera)
        .field("cameraTarget", &camSwitcher::cameraTarget)
        .field("currentCamera", &camSwitcher::currentCamera)
        .field("dist", &camSwitcher::dist, "m")
        .field("height", &camSwitcher::height, "m")
        .field("distance", &camSwitcher::distance, "m")
        .field("xSpeed", &camSwitcher::xSpeed)
        .field("ySpeed", &camSwitcher::ySpeed)
        .field("yMinLimit", &camSwitcher::yMinLimit, "degrees")
        .field("yMaxLimit", &camSwitcher::yMaxLimit, "degrees")
        .field("distanceMin", &camSwitcher::distanceMin, "m")
        .field("distanceMax", &camSwitcher::distanceMax, "m")
        .field("x", &camSwitcher::x)
        .field("y", &camSwitcher::y)
        .field("smoothTime", &camSwitcher::smoothTime, "s")
        .field("xSmooth", &camSwitcher::xSmooth)
        .field("ySmooth", &camSwitcher::ySmooth)
        .field("xVelocity", &camSwitcher::xVelocity)
        .field("yVelocity", &camSwitcher::yVelocity)
        .field("currentTargetAngle", &camSwitcher::currentTargetAngle, "degrees")
        .field("ctrlHub", &camSwitcher::ctrlHub)
        .field("outsideControls", &camSwitcher::outsideControls);
}

} // namespace game
