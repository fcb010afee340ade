/*
 * Turns its object about z by unscaled time, so the game's time scale doesn't affect it.
 */
#include "engine/ui/UiSpinner.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace sl {

void UiSpinner::onFrame() {
    Transform& t = object().transform();
    glm::vec3 e = t.localEulerAngles();
    // Adding 360 keeps small backward turns positive: 10 - 30 becomes 340.
    e.z = std::fmod(e.z + degreesPerSecond * time().unscaledFrameDelta + 360.0f, 360.0f);
    t.setLocalEulerAngles(e);
}

} // namespace sl
