#pragma once
// Every level has a floor: the selected vehicle, once below `floorHeight`, is put back at the level's reset
// point and the run goes on (only the level controller's three causes end a run). A two-wheeler then stands up
// there as one step of its restart input makes it; any other vehicle is set down on the point at rest.
// Without a reset point (a scene without a layout) the vehicle goes back to where it was when the level started.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {
class TypeRegistry;
class Transform;
}

namespace game {

class LevelFloor : public sl::Component {
public:
    float floorHeight = -30.0f; // m, world y below which the vehicle is put back
    float dropHeight = 0.5f;    // m above the reset point at which it is put

    int resets = 0; // run time: times the vehicle was put back in this scene

    // The level's reset point now: the layout's last checkpoint, or null.
    static sl::Transform* resetPoint();

    void onStart() override;
    void onPhysicsStep() override;

private:
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool haveStart_ = false;
};

void registerLevelFloor(sl::TypeRegistry& registry);

} // namespace game
