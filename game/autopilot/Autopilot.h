#pragma once
// The autopilot: drives the level's selected vehicle along the layout's racing line as a player would, by
// writing player input (keys and game-pad axes) before each frame; the vehicle's own input component, control
// hub and physics do the rest. It never moves a body or adds a force. Each kind of vehicle has its driver
// (VehicleDriver); the autopilot picks the one for the selected vehicle number.
//
// The cars have CarDriver, the motorbikes and bicycles the two kinds of TwoWheelerDriver. A driver for another
// kind of vehicle derives from VehicleDriver, answers drives() for its vehicle numbers and is added in
// makeAutopilot(); nothing else changes.
//
// It follows the line by pure pursuit: it keeps its progress along the line (never going back, unless it finds
// itself more than lostDistance off the line, as after a reset to the start), steers at the point a
// speed-dependent distance ahead, and asks for the lowest speed that still lets it brake to every waypoint ahead
// at a gentle deceleration. At the end of the line (inside the finish zone's third point) it stops.
// The objective dialog that holds the level at its start (time scale 0) is closed with its button; the end of
// the run is logged with the countdown's time used and time left.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/autopilot/VehicleDriver.h"

namespace sl {
class Runtime;
class Scene;
class SceneObject;
} // namespace sl

namespace game {

class RacingLine;

class Autopilot : public sl::InputSource {
public:
    // `inner` (optional) feeds first: a tester's scripted keys, which the autopilot then overrides.
    Autopilot(sl::Runtime& runtime, sl::InputSource* inner);
    ~Autopilot() override;

    void addDriver(std::unique_ptr<VehicleDriver> driver);
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Tuning.
    int toggleKey = sl::key::F8; // switches the autopilot on and off in the window
    float lookAheadBase = 3.0f;  // m
    float lookAheadPerSpeed = 0.45f; // m per m/s
    float lookAheadMax = 14.0f;  // m
    float braking = 2.5f;        // m/s², the deceleration the speed plan allows for
    float stopRadius = 0.9f;     // m from the last point at which it stops
    float reliefDistance = 20.0f; // m ahead over which DriveSituation::reliefAhead looks
    // m off the line beyond which progress is looked for along the whole line, not just ahead: after a car's
    // reset to the level's start, or a fall from the track.
    float lostDistance = 10.0f;
    // s of game time after the end of the run at which the autopilot asks the program to quit; negative: never.
    // Headless test runs set it, so a run stops once the end screen is up instead of running out its frames.
    float quitAfterRun = -1.0f;

    void feed(sl::Input& input, float realSeconds) override;

private:
    void reset();
    bool bindLine(sl::Scene& scene, sl::SceneObject& vehicle);
    void pressDialogButton(sl::Scene& scene, sl::Input& input);
    void reportRunEnd(sl::SceneObject& vehicle);

    sl::Runtime& runtime_;
    sl::InputSource* inner_;
    std::vector<std::unique_ptr<VehicleDriver>> drivers_;
    bool enabled_ = false;
    // Per scene.
    const sl::Scene* scene_ = nullptr;
    const RacingLine* line_ = nullptr;
    VehicleDriver* driver_ = nullptr;
    bool noDriverLogged_ = false;
    std::vector<glm::vec3> path_;  // world points: where the vehicle started, then the line
    std::vector<float> speeds_;    // m/s per path point
    std::vector<float> along_;     // m along the path at each point
    size_t segment_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    double startTime_ = -1.0;      // game time the drive began, s
    double endTime_ = -1.0;        // game time the run ended, s
    int dialogPresses_ = 0;
};

// The game's autopilot with every vehicle-kind driver written so far.
std::unique_ptr<Autopilot> makeAutopilot(sl::Runtime& runtime, sl::InputSource* inner);

} // namespace game
