#pragma once
// The registered fields of both touch-control twins (the same names in the same order).
#include "engine/data/TypeRegistry.h"
#include "game/twowheel/TouchControls.h"

namespace game {

template <class C, class Hub> void registerTouchControlsFields(sl::TypeRegistry::ComponentBuilder<C> builder) {
    using Base = TouchControls<Hub>;
    builder.field("bgImgJoyRight", &Base::bgImgJoyRight)
        .field("bgImgJoyLeft", &Base::bgImgJoyLeft)
        .field("joystickImg", &Base::joystickImg)
        .field("joystickImgLeft", &Base::joystickImgLeft)
        .field("inputVector", &Base::inputVector, "deflection, length 0 ... 1")
        .field("inputVectorLeft", &Base::inputVectorLeft, "deflection, length 0 ... 1")
        .field("ctrlHub", &Base::ctrlHub)
        .field("outsideControls", &Base::outsideControls);
}

} // namespace game
