/*
 * Feeds a long run with random key presses and judges how it went. scriptRandomInput fills the
 * input script before the first frame; the component then checks the selected vehicle after each
 * frame and logs a report every game minute. A log sink installed in onCreate counts warnings into
 * a counter shared by the whole process. finish() turns the checks into an exit code and logs one
 * summary.
 */
#include "SoakMonitor.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Runtime.h"
#include "game/play/LevelFloor.h"
#include "game/vehicles/VehicleManager.h"

namespace app {
namespace {

// Kept outside the component because the sink stays installed after the monitor is destroyed and
// must not refer to it.
int& warningCount() {
    static int n = 0;
    return n;
}

// Gives 0 where the file cannot be opened, since the failed reads leave the zeros in place.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4; // pages of 4 KiB
}

} // namespace

int soakWarnings() { return warningCount(); }

void SoakMonitor::scriptRandomInput(sl::ScriptedInput& script, uint32_t seed, int64_t frames) {
    const int keys[] = {'w', 's', 'a', 'd', '2', 'x', 'f', 'v', 'e', 'q', 'r', 'c', 'z', ' ',
                        sl::key::UpArrow, sl::key::DownArrow, sl::key::LeftArrow, sl::key::RightArrow, sl::key::RightShift};
    // The keys draw from one generator in turn, so a seed repeats its script only while the key
    // list and its order stay the same.
    std::mt19937 rng(seed);
    for (const int key : keys) {
        // Rarer for the keys that undo the ride (restart, back to the start, camera, ESP).
        const bool rare = key == 'r' || key == sl::key::RightShift || key == 'c' || key == 'z';
        // In frames at 60 per second: ordinary keys rest 0.2 to 4 s between presses, rare ones 10
        // to 50 s.
        std::uniform_int_distribution<int64_t> up(rare ? 600 : 12, rare ? 3000 : 240);
        std::uniform_int_distribution<int64_t> down(12, rare ? 60 : 240);
        for (int64_t at = up(rng); at < frames;) {
            const int64_t length = down(rng);
            script.hold(at, at + length, key);
            // The gap counts from the end of the press, so two holds of one key never overlap.
            at += length + up(rng);
        }
    }
}

void SoakMonitor::onCreate() {
    warningCount() = 0;
    // Takes the current sink out first, so the new one can pass every line on to it.
    sl::LogSink previous = sl::Log::setSink(nullptr);
    sl::Log::setSink([previous](const sl::LogLine& line) {
        if (line.level >= sl::LogLevel::Warning)
            ++warningCount();
        previous(line);
    });
    rssKiB_.push_back(residentKiB());
}

void SoakMonitor::onAfterFrame() {
    ++frames_;
    if (sl::SceneObject* vehicle = game::VehicleManager::SelectedCar.get()) {
        const glm::vec3 p = vehicle->transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            // Every bad frame counts, but only the first is logged, or a lasting fault would flood
            // the log.
            if (nonFinite_++ == 0)
                SL_LOG_ERROR("soak", "frame " << frames_ << ": \"" << vehicle->name() << "\" is not finite");
        } else {
            lowestY_ = std::min(lowestY_, p.y);
            // A vehicle may be below the floor for the steps of its fall past it; 60 m below is a floor
            // that did not catch it.
            if (const sl::SceneObject* floorObject = runtime().scenes().find("LevelFloor"))
                if (const auto* floor = floorObject->findComponent<game::LevelFloor>()) {
                    resetsSeen_ = floor->resets;
                    if (p.y < floor->floorHeight - 60.0f && belowFloor_++ == 0)
                        SL_LOG_ERROR("soak", "frame " << frames_ << ": \"" << vehicle->name() << "\" at y " << p.y
                                                      << " m, below the level floor");
                }
        }
    }
    if (frames_ % kFramesPerMinute == 0)
        minuteReport();
}

void SoakMonitor::minuteReport() {
    // warnings_ holds the total at the last report, so the difference is this minute's share.
    const int warnings = warningCount() - warnings_;
    warnings_ = warningCount();
    rssKiB_.push_back(residentKiB());
    SL_LOG_INFO("soak", "minute " << frames_ / kFramesPerMinute << ": scene \"" << runtime().scenes().activeSceneName()
                                  << "\", " << warnings << " warnings, " << rssKiB_.back() << " KiB resident, lowest y "
                                  << lowestY_ << " m, floor resets " << resetsSeen_);
}

int SoakMonitor::finish() {
    // Only the vehicle checks fail a run; memory growth and warnings are just reported.
    const int code = nonFinite_ + belowFloor_ > 0 ? 1 : 0;
    if (reported_)
        return code;
    reported_ = true;
    const double minutes = double(frames_) / kFramesPerMinute;
    // Growth from the end of the first minute (scene and caches loaded) to the last check.
    const long first = rssKiB_.size() > 1 ? rssKiB_[1] : rssKiB_.front();
    const long last = residentKiB();
    char line[300];
    std::snprintf(line, sizeof line,
                  "soak: %.1f minutes of game time, %d non-finite frames, %d below the floor, lowest y %.1f m, "
                  "%d floor resets, memory %ld -> %ld KiB after the first minute, %.2f warnings per minute",
                  minutes, nonFinite_, belowFloor_, lowestY_, resetsSeen_, first, last,
                  minutes > 0 ? warningCount() / minutes : 0.0);
    SL_LOG_INFO("soak", line);
    return code;
}

// Covers a run that ends without a call to finish(); after one, this returns at once.
void SoakMonitor::onDestroy() { finish(); }

} // namespace app
