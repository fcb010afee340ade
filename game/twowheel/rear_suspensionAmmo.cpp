/*
 * Each frame aims this object at its target and scales the spring's y from the swingarm's
 * rotation, skipping references that are not set.
 */
#include "game/twowheel/rear_suspensionAmmo.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void rear_suspensionAmmo::onFrame() {
    if (target)
        transform().lookAt(target->position());
    // A quaternion x of 0 gives a y scale of 0.5, and -0.1 gives 1.0.
    if (ammoSpring && pendulumAngle)
        ammoSpring->setLocalScale({1.0f, -5.0f * pendulumAngle->localRotation().x + 0.5f, 1.0f});
}

} // namespace game
