#pragma once
// Prints an object's position, speed and angles every few frames: a tester's view of a headless run.
#include <string>

#include "engine/scene/Component.h"

namespace app {

class Tracer : public sl::Component {
public:
    std::string objectName; // "selected" follows the level's selected vehicle
    int everyFrames = 10;

    void onAfterFrame() override;
};

} // namespace app
