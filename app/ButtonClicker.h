#pragma once
// Clicks UI buttons by object name (or path) at given frames: a tester's finger for headless runs
// (--click NAME@FRAME). A button that is not there (or not active) at its frame is said in the log.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace app {

class ButtonClicker : public sl::Component {
public:
    struct Click {
        std::string button;   // object name or slash-separated path
        long long frame = 0;  // frame number, counted from 1 as --frames counts
        bool done = false;
    };
    std::vector<Click> clicks;

    void onFrame() override;
};

} // namespace app
