#pragma once
// A pulse of a UI element: the animation scale of its rectangle goes 1 -> 1 + amplitude -> 1 once a period,
// on real (unscaled) time, so it also pulses while the game is paused. What the resource
// "My/Animations/Controller/ButtonScale" puts on an object (UiResources.h).
#include "engine/scene/Component.h"

namespace sl {

class ButtonScaleAnimation : public Component {
public:
    float period = 1.0f;    // seconds of real time per pulse
    float amplitude = 0.1f; // extra scale at the top of the pulse (0.1: 110 %)
    bool playing = true;

    // Scale at `seconds` into the pulse: 1 + amplitude * (1 - cos(2 pi t / period)) / 2.
    float scaleAt(float seconds) const;

    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

private:
    void apply(float scale);
    float elapsed_ = 0.0f; // seconds of real time
};

} // namespace sl
