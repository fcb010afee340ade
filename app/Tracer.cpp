/*
 * Logs one line about a chosen object on each frame whose number is a multiple of the interval.
 * The target is looked up afresh every time, so no pointer is kept that a scene change could leave
 * dangling.
 */
#include "Tracer.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "game/vehicles/VehicleManager.h"

namespace app {

void Tracer::onAfterFrame() {
    const auto frame = time().frameCount;
    // The test for zero comes first because a remainder by zero is undefined; zero or less turns
    // tracing off.
    if (everyFrames <= 0 || frame % everyFrames != 0)
        return;
    sl::SceneObject* target = objectName == "selected" ? game::VehicleManager::SelectedCar.get()
                                                       : runtime().scenes().find(objectName);
    if (!target) {
        SL_LOG_INFO("trace", "frame " << frame << ": no active object \"" << objectName << "\"");
        return;
    }
    const glm::vec3 p = target->transform().position();
    const glm::vec3 e = target->transform().eulerAngles();
    float speedKmh = 0.0f;
    // An object without a body is still traced, with speed 0.
    if (auto* body = target->findComponent<sl::RigidBody>())
        speedKmh = glm::length(body->velocity()) * 3.6f;
    char line[200];
    std::snprintf(line, sizeof line, "frame %lld: %s at (%.2f, %.2f, %.2f) m, %.1f km/h, angles (%.1f, %.1f, %.1f) deg",
                  static_cast<long long>(frame), target->name().c_str(), p.x, p.y, p.z, speedKmh, e.x, e.y, e.z);
    SL_LOG_INFO("trace", line);
}

} // namespace app
