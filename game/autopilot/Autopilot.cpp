#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/autopilot/CarDriver.h"
#include "game/autopilot/RacingLine.h"
#include "game/autopilot/TwoWheelerDriver.h"
#include "game/play/FinalPositionScript.h"
#include "game/play/GamePlayScript.h"
#include "game/play/ObjectiveScript.h"
#include "game/vehicles/VehicleManager.h"

namespace game {
namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// atan2(y, x) in radians from plain arithmetic, so that the same ride steers the same on every processor (the
// C libraries' atan2 may differ in the last bit, and a ride that steers on it drifts apart within seconds).
// For |t| <= 1, atan t = t (a1 + a3 t² + ... + a11 t¹⁰) within 2e-6 rad (a minimax fit); beyond, atan t =
// pi/2 - atan(1/t); the quadrant follows the signs of x and y.
float portableAtan2(float y, float x) {
    constexpr float kPi = 3.14159265f;
    const float ax = std::abs(x), ay = std::abs(y);
    if (ax == 0.0f && ay == 0.0f)
        return 0.0f;
    const float t = std::min(ax, ay) / std::max(ax, ay);
    const float t2 = t * t;
    float a = t * (0.99997726f +
                   t2 * (-0.33262347f + t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f + t2 * -0.01172120f)))));
    if (ay > ax)
        a = 0.5f * kPi - a;
    if (x < 0.0f)
        a = kPi - a;
    return y < 0.0f ? -a : a;
}

// Heading in degrees (atan2(x, z): 0 along +z, positive turning right).
float headingOf(glm::vec3 v) { return glm::degrees(portableAtan2(v.x, v.z)); }

float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

} // namespace

Autopilot::Autopilot(sl::Runtime& runtime, sl::InputSource* inner) : runtime_(runtime), inner_(inner) {}
Autopilot::~Autopilot() = default;

void Autopilot::addDriver(std::unique_ptr<VehicleDriver> driver) { drivers_.push_back(std::move(driver)); }

void Autopilot::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    SL_LOG_INFO("autopilot", (on ? "on" : "off"));
    if (!on && driver_)
        driver_->release(runtime_.input());
}

void Autopilot::reset() {
    if (driver_)
        driver_->release(runtime_.input());
    line_ = nullptr;
    driver_ = nullptr;
    noDriverLogged_ = false;
    path_.clear();
    speeds_.clear();
    along_.clear();
    segment_ = 0;
    stopped_ = finished_ = false;
    startTime_ = endTime_ = -1.0;
    dialogPresses_ = 0;
}

bool Autopilot::bindLine(sl::Scene& scene, sl::SceneObject& vehicle) {
    line_ = scene.findComponent<RacingLine>();
    if (!line_ || line_->size() < 2)
        return false;
    path_.assign(1, vehicle.transform().position());
    speeds_.assign(1, line_->speeds[0]);
    for (size_t i = 0; i < line_->size(); ++i) {
        path_.push_back(line_->worldPoint(i));
        speeds_.push_back(std::max(0.0f, line_->speeds[i]));
    }
    along_.assign(path_.size(), 0.0f);
    for (size_t i = 1; i < path_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(path_[i] - path_[i - 1]);
    segment_ = 0;
    SL_LOG_INFO("autopilot", "following the racing line of " << line_->object().parent()->name() << ": "
                                                             << line_->size() << " points, " << along_.back()
                                                             << " m");
    return true;
}

void Autopilot::pressDialogButton(sl::Scene& scene, sl::Input&) {
    // Only while the level waits behind its objective dialog (time scale 0): press the dialog's button, as a
    // player does to start. Nothing else is pressed: a paused game stays paused.
    const ObjectiveScript* objective = scene.findComponent<ObjectiveScript>();
    sl::SceneObject* dialog = objective ? objective->ObjDialouge.get() : nullptr;
    if (!dialog || !dialog->activeInHierarchy() || dialogPresses_ >= 3)
        return;
    if (auto* button = dialog->findComponentInChildren<sl::Button>()) {
        SL_LOG_INFO("autopilot", "pressing the objective dialog's \"" << button->object().name() << "\"");
        ++dialogPresses_;
        button->click();
    }
}

void Autopilot::reportRunEnd(sl::SceneObject& vehicle) {
    // The level controller's countdown says how long the run took and how much time was left.
    const GamePlayScript* controller = GamePlayScript::find();
    const FinalPositionScript* finish = vehicle.findComponent<FinalPositionScript>();
    const bool won = finish && finish->gameEnd;
    const double ridden = runtime_.time().gameTime - startTime_;
    if (controller) {
        const float left = std::max(0.0f, GamePlayScript::currentTime);
        SL_LOG_INFO("autopilot", "level " << (won ? "completed" : "failed") << ": time used "
                                          << (controller->LevelTime - GamePlayScript::currentTime)
                                          << " s of " << controller->LevelTime << " s, time left " << left
                                          << " s (ridden " << ridden << " s)");
    } else {
        SL_LOG_INFO("autopilot", "run ended after " << ridden << " s (no level controller in this scene)");
    }
}

void Autopilot::feed(sl::Input& in, float realSeconds) {
    if (inner_)
        inner_->feed(in, realSeconds);
    if (in.keyDown(toggleKey))
        setEnabled(!enabled_);

    sl::Scene* scene = runtime_.scenes().activeScene();
    if (scene != scene_) {
        reset();
        scene_ = scene;
    }
    if (!enabled_ || !scene)
        return;
    sl::SceneObject* vehicle = VehicleManager::SelectedCar.get();
    if (!vehicle || !vehicle->activeInHierarchy())
        return;
    if (runtime_.time().timeScale <= 0.0f) {
        pressDialogButton(*scene, in);
        return;
    }
    if (!driver_) {
        const int number = VehicleManager::defaultVehicle + 1;
        for (auto& d : drivers_)
            if (d->drives(number))
                driver_ = d.get();
        if (!driver_) {
            if (!noDriverLogged_)
                SL_LOG_WARN("autopilot", "no driver for vehicle " << number << " yet; the autopilot leaves it alone");
            noDriverLogged_ = true;
            return;
        }
        if (in.touchScreen())
            SL_LOG_WARN("autopilot", "the autopilot rides through the keyboard and game-pad controls; with the touch "
                                     "controls shown (--touch) nothing reads them and the vehicle stays put");
    }
    if (!line_ && !bindLine(*scene, *vehicle))
        return; // no layout with a racing line (yet)
    if (startTime_ < 0.0)
        startTime_ = runtime_.time().gameTime;

    const sl::Transform& t = vehicle->transform();
    const glm::vec3 pos = t.position();
    glm::vec3 fwd = flat(t.forward());
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
    const sl::RigidBody* body = vehicle->findComponent<sl::RigidBody>();
    const float speed = body ? glm::dot(body->velocity(), fwd) : 0.0f;

    // The run is over once the level ends it (finish zone, hurdle, time out) or freezes the vehicle.
    const bool runEnded = GamePlayScript::find() ? GamePlayScript::GameComplete || !GamePlayScript::GameStart
                                                 : body && body->isKinematic();
    if (runEnded) {
        if (!finished_) {
            finished_ = true;
            endTime_ = runtime_.time().gameTime;
            reportRunEnd(*vehicle);
        }
        driver_->release(in);
        if (quitAfterRun >= 0.0f && runtime_.time().gameTime - endTime_ >= quitAfterRun && !runtime_.quitRequested()) {
            SL_LOG_INFO("autopilot", "the run is over: quitting");
            runtime_.requestQuit();
        }
        return;
    }

    // Progress: the nearest segment from here to a few segments ahead.
    size_t best = segment_;
    float bestDistance = 1e30f, bestT = 0.0f;
    // Offers segment k, its distance from here counted `penalty` m further (later segments weigh a little more).
    auto consider = [&](size_t k, float penalty) {
        const glm::vec3 a = flat(path_[k]), b = flat(path_[k + 1]);
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float u = len2 > 1e-6f ? std::clamp(glm::dot(flat(pos) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(flat(pos) - (a + u * ab)) + penalty;
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
            bestT = u;
        }
    };
    for (size_t k = segment_; k + 1 < path_.size() && along_[k] <= along_[segment_] + 30.0f; ++k)
        consider(k, 0.02f * static_cast<float>(k - segment_));
    // Far from where it was on the line (put back at the start by a reset, or fallen off): the nearest point of
    // the whole line, so that it drives on from there instead of aiming at a point far away.
    if (bestDistance > lostDistance)
        for (size_t k = 0; k + 1 < path_.size(); ++k)
            consider(k, 0.0f);
    segment_ = best;
    const float segLength = along_[best + 1] - along_[best];
    const float here = along_[best] + bestT * segLength;
    const float total = along_.back();

    // Steering target: the point `lookAhead` metres further along the line.
    const float lookAhead = std::clamp(lookAheadBase + lookAheadPerSpeed * std::max(speed, 0.0f), lookAheadBase,
                                       lookAheadMax);
    const float goal = std::min(here + lookAhead, total);
    size_t k = best;
    while (k + 2 < path_.size() && along_[k + 1] < goal)
        ++k;
    const float kLen = std::max(along_[k + 1] - along_[k], 1e-4f);
    const glm::vec3 target = glm::mix(path_[k], path_[k + 1], std::clamp((goal - along_[k]) / kLen, 0.0f, 1.0f));

    // Speed plan: what the next waypoint asks for, lowered so every later waypoint can still be met braking at
    // `braking` m/s².
    float want = speeds_[best + 1];
    for (size_t j = best + 1; j < path_.size() && along_[j] - here < 80.0f; ++j)
        want = std::min(want, std::sqrt(speeds_[j] * speeds_[j] + 2.0f * braking * std::max(0.0f, along_[j] - here)));

    if (!stopped_ && (glm::length(flat(pos - path_.back())) < stopRadius || here >= total - 0.05f)) {
        stopped_ = true;
        SL_LOG_INFO("autopilot", "at the end of the racing line after " << (runtime_.time().gameTime - startTime_)
                                                                       << " s");
    }

    DriveSituation s;
    s.position = pos;
    s.forward = fwd;
    s.speed = speed;
    const glm::vec3 toTarget = flat(target - pos);
    s.steerAngle = glm::length(toTarget) > 0.05f ? wrap180(headingOf(toTarget) - headingOf(fwd)) : 0.0f;
    const glm::vec3 segDir = glm::normalize(flat(path_[best + 1] - path_[best]) + glm::vec3(1e-6f, 0, 0));
    const glm::vec3 segRight(segDir.z, 0.0f, -segDir.x);
    s.lateralError = glm::dot(flat(pos) - flat(glm::mix(path_[best], path_[best + 1], bestT)), segRight);
    s.targetSpeed = want;
    s.distanceToEnd = total - here;
    const float hereY = glm::mix(path_[best].y, path_[best + 1].y, bestT);
    for (size_t j = best + 1; j < path_.size() && along_[j] - here <= reliefDistance; ++j)
        s.reliefAhead = std::max(s.reliefAhead, std::abs(path_[j].y - hereY));
    s.stop = stopped_;
    s.seconds = realSeconds * runtime_.time().timeScale;
    driver_->drive(*vehicle, s, in);
}

std::unique_ptr<Autopilot> makeAutopilot(sl::Runtime& runtime, sl::InputSource* inner) {
    auto autopilot = std::make_unique<Autopilot>(runtime, inner);
    autopilot->addDriver(std::make_unique<MotorbikeDriver>());
    autopilot->addDriver(std::make_unique<BicycleDriver>());
    autopilot->addDriver(std::make_unique<CarDriver>());
    return autopilot;
}

} // namespace game
