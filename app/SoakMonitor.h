#pragma once
// The soak run (--soak SEED): changing random input for as long as --frames says, and a check every game
// minute of what a long session must not show: a non-finite vehicle, a vehicle below the level floor, memory
// that keeps growing, and a steady stream of warnings. One line per minute and a summary at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sl {
class ScriptedInput;
}

namespace app {

class SoakMonitor : public sl::Component {
public:
    static constexpr int kFramesPerMinute = 3600; // game frames of 1/60 s

    // Holds random keys of the riding and driving controls over `frames` frames: each key goes down and up at
    // random, for 0.2 ... 4 s at a time, so every vehicle sees throttle, braking, steering, weight shifts,
    // restarts and camera changes in changing combinations.
    static void scriptRandomInput(sl::ScriptedInput& script, uint32_t seed, int64_t frames);

    void onCreate() override;
    void onDestroy() override;
    void onAfterFrame() override;

    // Logs the summary (once) and returns the run's exit code: non-zero when a vehicle went non-finite or
    // stayed below the floor.
    int finish();

private:
    void minuteReport();

    int64_t frames_ = 0;
    int nonFinite_ = 0;  // frames with a non-finite vehicle position
    int belowFloor_ = 0; // checks that found the vehicle more than a fall below the level floor
    float lowestY_ = 0.0f;
    std::vector<long> rssKiB_; // resident memory at each minute
    int warningsThisMinute_ = 0;
    int warnings_ = 0;
    int resetsSeen_ = 0;
    bool reported_ = false;
};

// Warnings counted since the monitor was created (the log sink counts them).
int soakWarnings();

} // namespace app
