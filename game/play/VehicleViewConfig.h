#pragma once
// How the level camera frames one vehicle; each vehicle object carries one. The follow camera copies the
// first three values into its chase settings when it starts.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleViewConfig : public sl::Component {
public:
    float viewDistance = 10.0f;    // m behind the vehicle's camera target
    float viewHeight = 3.5f;       // m above it
    float viewHeight_Ratio = 3.5f; // the camera looks at viewHeight x this above the target (ratio)
    float viewDamping = 3.0f;      // 1/s; not used by the level camera
    float viewMinDistance = 3.8f;  // m; not used by the level camera
    float viewMinHeight = 0.0f;    // m; not used by the level camera
};

void registerVehicleViewConfig(sl::TypeRegistry& registry);

} // namespace game
