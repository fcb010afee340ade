#pragma once
// The keyboard mapping shared by the motorbike and bicycle keyboard controls. Both hubs carry the same nine
// fields, so one template writes either; the motorbike twin adds its ESP toggle on top.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace game {

// Keyboard throttle through the "Vertical" axis is divided by this, so that driving tops out at
// 1 / 1.112 = 0.8993, just under the motorbike's full-throttle threshold of 0.9; only key 2 gives 1.
inline constexpr float kKeyboardThrottleDivisor = 1.112f;
// Rider weight moves this much per frame while its key is held (hub units, -1 ... 1).
inline constexpr float kKeyboardMassShiftPerFrame = 0.1f;

namespace detail {
// One mass-shift axis: `up` adds, `down` subtracts (each capped to -1 ... 1); neither held snaps back to 0.
// Both held cancel out, which keeps the value where it was.
inline float keyboardMassShift(float value, bool up, bool down) {
    if (up)
        value = std::min(value + kKeyboardMassShiftPerFrame, 1.0f);
    if (down)
        value = std::max(value - kKeyboardMassShiftPerFrame, -1.0f);
    if (!up && !down)
        value = 0.0f;
    return value;
}
} // namespace detail

// Writes every hub field except ESPMode from this frame's keys and axes, in this order:
// throttle/brake, steering, full throttle on key 2, weight forward/back (F/V), weight sideways (E/Q),
// then rear brake (X held), restart (R held), full restart (right Shift held) and the reverse request
// (C went down this frame).
template <class Hub> void applyKeyboard(Hub& hub, const sl::Input& in) {
    const bool fullThrottle = in.keyHeld(sl::key::Alpha2);
    if (!fullThrottle) {
        const float axis = in.axis("Vertical");
        hub.Vertical = axis / kKeyboardThrottleDivisor;
        if (axis < 0.0f)
            hub.Vertical *= kKeyboardThrottleDivisor; // braking keeps the whole axis value
    }
    hub.Horizontal = in.axis("Horizontal");
    if (fullThrottle)
        hub.Vertical = 1.0f;
    hub.VerticalMassShift = detail::keyboardMassShift(hub.VerticalMassShift, in.keyHeld(sl::key::F),
                                                      in.keyHeld(sl::key::V));
    hub.HorizontalMassShift = detail::keyboardMassShift(hub.HorizontalMassShift, in.keyHeld(sl::key::E),
                                                        in.keyHeld(sl::key::Q));
}

// The last step of the mapping (after the motorbike's ESP toggle).
template <class Hub> void applyKeyboardButtons(Hub& hub, const sl::Input& in) {
    hub.rearBrakeOn = in.keyHeld(sl::key::X);
    hub.restartBike = in.keyHeld(sl::key::R);
    hub.fullRestartBike = in.keyHeld(sl::key::RightShift);
    hub.reverse = in.keyDown(sl::key::C);
}

} // namespace game
