/*
 * Turns one-pointer drags into a spin that carries on and fades, and places the camera from the
 * resulting angles. onCreate takes the starting angles from the transform, so the first view keeps
 * the orientation set in the scene. From then on the stored angles are the source of truth, and
 * onAfterFrame overwrites the transform from them on each frame that has a target.
 */
#include "game/menus/DragMouseOrbit.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/menus/BusSelectionScript.h"

namespace game {

// Corrects by one full turn at most before clamping: with limits -20 and 80, 370 becomes 10, while
// -400 becomes -40 and then -20.
float DragMouseOrbit::clampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void DragMouseOrbit::onCreate() {
    currnt = BusSelectionScript::currentVehicle;
    const glm::vec3 e = transform().eulerAngles();
    rotationYAxis = e.y;
    rotationXAxis = e.x > 180.0f ? e.x - 360.0f : e.x; // read back in 0 ... 360; a slight upward look is negative
    // A body on the camera must not be turned by physics, as the rotation comes from the angles
    // kept here.
    if (auto* body = object().findComponent<sl::RigidBody>())
        body->setFreezeRotation(true);
}

void DragMouseOrbit::onAfterFrame() {
    sl::Transform* t = target.get();
    if (!t)
        return;
    const auto& pointers = runtime().input().pointers();
    const sl::Pointer* moving = nullptr;
    int down = 0;
    // Lifted pointers can still be in the list, so they are left out of the count. A second finger
    // held down stops the drag from adding speed, even if only one of them moves.
    for (const sl::Pointer& p : pointers)
        if (p.phase != sl::Pointer::Phase::Up) {
            ++down;
            if (p.phase == sl::Pointer::Phase::Moved)
                moving = &p;
        }
    if (down == 1 && moving) {
        const glm::vec2 axis = moving->delta * kPointerAxisPerPixel;
        // Speed is added per frame of movement, without frame time: at the defaults a 20-pixel
        // move adds 120 * 1 * 5 * 0.02 = 12 degrees per frame sideways and 2.4 in pitch.
        velocityX += xSpeed * axis.x * distance * 0.02f;
        velocityY += ySpeed * axis.y * 0.02f;
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    rotationXAxis = clampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    const glm::quat rotation = sl::eulerToQuat({rotationXAxis, rotationYAxis, 0.0f});
    const float scroll = 0.0f; // no scroll wheel axis on the platforms the game ships on
    distance = std::clamp(distance - scroll * 5.0f, distanceMin, distanceMax);
    const glm::vec3 targetPos = t->position();
    if (Layermask != 0)
        if (auto* world = scene().findSystem<sl::PhysicsWorld>()) {
            sl::RaycastHit hit;
            sl::RayQuery q;
            q.layerMask = static_cast<uint32_t>(Layermask);
            // The line ends where the camera stood before this update, because the new position is
            // set further down.
            if (world->lineCast(targetPos, transform().position(), hit, q))
                distance -= hit.distance;
        }
    const glm::vec3 position = rotation * glm::vec3(0.0f, 0.0f, -distance) + targetPos;
    transform().setPositionAndRotation(position, rotation);
    // At 60 frames per second and smoothTime 2 about 3% of the speed goes each frame. The cap at 1
    // makes a very long frame stop the spin instead of reversing it.
    const float k = std::clamp(time().delta() * smoothTime, 0.0f, 1.0f);
    velocityX += (0.0f - velocityX) * k;
    velocityY += (0.0f - velocityY) * k;
}

void registerDragMouseOrbit(sl::TypeRegistry& r) {
    r.component<DragMouseOrbit>("DragMouseOrbit")
        .field("target", &DragMouseOrbit::target)
        .field("distance", &DragMouseOrbit::distance, "m")
        .field("xSpeed", &DragMouseOrbit::xSpeed, "degrees per axis unit and metre")
        .field("ySpeed", &DragMouseOrbit::ySpeed, "degrees per axis unit")
        .field("yMinLimit", &DragMouseOrbit::yMinLimit, "degrees")
        .field("yMaxLimit", &DragMouseOrbit::yMaxLimit, "degrees")
        .field("distanceMin", &DragMouseOrbit::distanceMin, "m")
        .field("distanceMax", &DragMouseOrbit::distanceMax, "m")
        .field("smoothTime", &DragMouseOrbit::smoothTime, "1/s")
        .field("Layermask", &DragMouseOrbit::Layermask, "layer bits")
        .field("rotationYAxis", &DragMouseOrbit::rotationYAxis, "degrees")
        .field("rotationXAxis", &DragMouseOrbit::rotationXAxis, "degrees");
}

} // namespace game
