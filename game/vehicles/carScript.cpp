/*
 * Latches on the space key and from then on writes the engine torque to both wheels each frame,
 * skipping a wheel that is not set. The latch is a registered field, so scene data can also start
 * with it set.
 */
#include "game/vehicles/carScript.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Runtime.h"

namespace game {

void carScript::onFrame() {
    if (runtime().input().keyDown(sl::key::Space))
        go = true;
    if (!go)
        return;
    const float torque = static_cast<float>(enginePower);
    if (wheelRR)
        wheelRR->setMotorTorque(torque);
    if (wheelRL)
        wheelRL->setMotorTorque(torque);
}

void registerCarScript(sl::TypeRegistry& r) {
    r.component<carScript>("carScript")
        .field("wheelRR", &carScript::wheelRR)
        .field("wheelRL", &carScript::wheelRL)
        .field("enginePower", &carScript::enginePower, "N·m")
        .field("go", &carScript::go);
}

} // namespace game
