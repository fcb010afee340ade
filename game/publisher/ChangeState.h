#pragma once
// Reports a state number to the publisher whenever its object becomes active.
#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class ChangeState : public sl::Component {
public:
    int Num = 0; // the state number to report, set in the scene

    void onEnable() override;
};

void registerChangeState(sl::TypeRegistry& registry);

} // namespace game
