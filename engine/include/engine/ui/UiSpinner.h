#pragma once
// Turns a UI element about its pivot at a steady rate on real (unscaled) time: the loading overlay's ring keeps
// turning while the game is paused or a scene load holds the frame.
#include "engine/scene/Component.h"

namespace sl {

class UiSpinner : public Component {
public:
    float degreesPerSecond = -270.0f; // counter-clockwise positive, as the UI turns; negative turns clockwise

    void onFrame() override;
};

} // namespace sl
