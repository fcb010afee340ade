#pragma once
// A layout's racing line: the way a good rider takes through the layout, as waypoints with the speed to have
// when passing each one. The track-piece generator writes it into every layout template (child "RacingLine");
// the autopilot follows it. The last waypoint lies in the finish zone's third point, with speed 0.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class RacingLine : public sl::Component {
public:
    std::vector<glm::vec3> points; // m, in the layout's space (the layout root's local frame)
    std::vector<float> speeds;     // m/s at each point; as many as points

    // A point of the line in world space.
    glm::vec3 worldPoint(size_t i) const;
    size_t size() const { return std::min(points.size(), speeds.size()); }
};

void registerRacingLine(sl::TypeRegistry& registry);

} // namespace game
