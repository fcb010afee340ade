#pragma once
// The rear shock absorber visual of a two-wheeler: every frame it turns to look at `target` and stretches
// `ammoSpring` with the swingarm's turn (local y scale = 0.5 - 5 × the x part of the swingarm's local rotation
// quaternion).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class rear_suspensionAmmo : public sl::Component {
public:
    sl::Ref<sl::Transform> target;        // what the shock's body points at
    sl::Ref<sl::Transform> ammoSpring;    // the spring, scaled along its y
    sl::Ref<sl::Transform> pendulumAngle; // the swingarm

    void onFrame() override;
};

} // namespace game
