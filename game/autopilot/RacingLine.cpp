#include "game/autopilot/RacingLine.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace game {

glm::vec3 RacingLine::worldPoint(size_t i) const {
    // The line's own object sits at the layout root's origin; its parent places the layout in the scene.
    const sl::SceneObject* root = object().parent();
    return root ? root->transform().transformPoint(points[i]) : points[i];
}

void registerRacingLine(sl::TypeRegistry& r) {
    r.component<RacingLine>("RacingLine")
        .field("points", &RacingLine::points, "m, layout space")
        .field("speeds", &RacingLine::speeds, "m/s");
}

} // namespace game
