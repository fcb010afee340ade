/*
 * Returns the selected vehicle to the track after a fall. onStart records the vehicle's starting
 * pose, and each physics step compares its height with the floor; below it, the pose comes from
 * the reset point that LevelsHandlerScript holds, or from the recorded start when there is none.
 * The reset point is read again on each fall, so the vehicle goes to the one published last.
 */
#include "game/play/LevelFloor.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/play/LevelsHandlerScript.h"
#include "game/twowheel/pro_bike5Bike.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

sl::Transform* LevelFloor::resetPoint() { return LevelsHandlerScript::lastCheckPointPosition.get(); }

void LevelFloor::onStart() {
    // The layout has placed the vehicle by now (its component comes first in the level's start order).
    if (sl::SceneObject* vehicle = VehicleManager::SelectedCar.get()) {
        startPosition_ = vehicle->transform().position();
        startRotation_ = vehicle->transform().rotation();
        haveStart_ = true;
    }
}

void LevelFloor::onPhysicsStep() {
    sl::SceneObject* vehicle = VehicleManager::SelectedCar.get();
    // The limit itself still counts as above the floor: with the default -30, y = -30 is left
    // alone and y = -30.1 is put back.
    if (!vehicle || !vehicle->activeInHierarchy() || vehicle->transform().position().y >= floorHeight)
        return;
    const sl::Transform* point = resetPoint();
    // With neither pose known, startPosition_ is still the world origin, so the vehicle is left
    // falling.
    if (!point && !haveStart_)
        return;
    const glm::vec3 base = point ? point->position() : startPosition_;
    const glm::quat rotation = point ? point->rotation() : startRotation_;
    const glm::vec3 from = vehicle->transform().position();
    const glm::vec3 to = base + glm::vec3(0.0f, dropHeight, 0.0f);
    ++resets;
    SL_LOG_INFO("game", "\"" << vehicle->name() << "\" fell below the level floor (y " << from.y << " < "
                             << floorHeight << " m); put back at " << (point ? "the reset point" : "its start")
                             << " (" << to.x << ", " << to.y << ", " << to.z << ")");
    // A physics body also gets both velocities cleared, otherwise it would arrive still carrying
    // its fall speed.
    if (sl::RigidBody* body = vehicle->findComponent<sl::RigidBody>()) {
        body->setPosition(to);
        body->setRotation(rotation);
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    } else {
        vehicle->transform().setPosition(to);
        vehicle->transform().setRotation(rotation);
    }
    if (pro_bike5Bike* bike = vehicle->findComponent<pro_bike5Bike>())
        bike->standUp();
}

void registerLevelFloor(sl::TypeRegistry& r) {
    r.component<LevelFloor>("LevelFloor")
        .field("floorHeight", &LevelFloor::floorHeight, "m, world y", sl::FieldRange{-1e4, 1e4})
        .field("dropHeight", &LevelFloor::dropHeight, "m", sl::FieldRange{0.0, 100.0});
}

} // namespace game
