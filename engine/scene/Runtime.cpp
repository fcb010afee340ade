/*
 * Drives the game loop and owns the services scenes rely on: input, a settings store, a host and
 * the scene manager. frame() turns one real time interval into scaled game time, pays it out as
 * fixed physics steps, then takes the scenes through calls, hooks, animation, drawing and clean-up
 * in a fixed order. Scene changes wait until those phases are over. A single global pointer marks
 * the current runtime, which code elsewhere reaches through current() or tryCurrent().
 */
#include "engine/scene/Runtime.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/SettingsStore.h"

namespace sl {
namespace {
Runtime* g_current = nullptr;
}

// g_current and the fallback store and host are set before the SceneManager is made, because its
// constructor already awakens a scene.
Runtime::Runtime()
    : scenes_(), input_(std::make_unique<Input>()), memoryStore_(SettingsStore::inMemory()),
      desktopHost_(std::make_unique<DesktopHost>()) {
    SL_ASSERT(!g_current, "only one Runtime exists at a time: destroy the old one before making another");
    g_current = this;
    store_ = memoryStore_.get();
    host_ = desktopHost_.get();
    scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    // Scenes unload while the runtime is still current: their hooks may reach it.
    scenes_->unloadAll();
    scenes_.reset();
    g_current = nullptr;
}

Runtime& Runtime::current() {
    SL_ASSERT(g_current, "no Runtime: make one (sl::Runtime runtime;) before using scenes or components");
    return *g_current;
}

Runtime* Runtime::tryCurrent() { return g_current; }

// Null goes back to the runtime's own in-memory store. The runtime holds only a raw pointer, so a
// store passed in must outlive its use here.
void Runtime::setStore(SettingsStore* store) { store_ = store ? store : memoryStore_.get(); }
void Runtime::setHost(HostBridge* host) { host_ = host ? host : desktopHost_.get(); }

int Runtime::stepsOwed(double scaledSeconds) {
    // Whole steps of game time owed; the remainder carries to the next frame. The small tolerance keeps a
    // frame of exactly n steps (0.04 s) from losing one to rounding.
    physicsDebt_ += scaledSeconds;
    const int steps = static_cast<int>(std::floor(physicsDebt_ / Time::kPhysicsStep + 1e-6));
    // With 2.5 steps of debt this returns 2 and keeps half a step. When the tolerance rounds
    // 1.9999999 up to 2, the remainder turns slightly negative, hence the clamp below.
    physicsDebt_ -= steps * static_cast<double>(Time::kPhysicsStep);
    if (physicsDebt_ < 0.0)
        physicsDebt_ = 0.0;
    return steps;
}

void Runtime::frame(float realSeconds) {
    // The negated comparison also catches NaN, which fails every ordered comparison; isfinite
    // catches infinity.
    if (!(realSeconds >= 0.0f) || !std::isfinite(realSeconds))
        realSeconds = 0.0f;
    time_.unscaledFrameDelta = realSeconds;
    time_.unscaledTime += realSeconds;
    // The cap limits how many physics steps one long frame can owe. unscaledTime above has already
    // taken the full interval.
    const float counted = std::min(realSeconds, Time::kMaxFrameTime);
    const float scale = std::isfinite(time_.timeScale) && time_.timeScale > 0.0f ? time_.timeScale : 0.0f;
    const float scaled = counted * scale;
    time_.frameDelta = scaled; // button handlers and input hooks read this frame's time

    // 1. input
    scenes_->setInFrame(true);
    input_->beginFrame(realSeconds);
    scenes_->forEachScene([](Scene& s) { s.afterInput(); });

    // 2. physics steps
    const int steps = stepsOwed(scaled);
    const auto stepsStart = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        time_.inPhysicsStep = true;
        time_.physicsTime += Time::kPhysicsStep;
        scenes_->forEachScene([](Scene& s) { s.physicsStep(Time::kPhysicsStep); });
        time_.inPhysicsStep = false;
        ++time_.physicsStepCount;
    }
    time_.lastFramePhysicsSteps = steps;
    time_.lastFramePhysicsMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepsStart).count();
    // The unpaid part of a step as a fraction: half a step of debt gives 0.5.
    const float alpha = static_cast<float>(physicsDebt_ / Time::kPhysicsStep);
    scenes_->forEachScene([alpha](Scene& s) { s.afterPhysicsSteps(alpha); });

    // 3. delayed calls and routines, on scaled time
    time_.gameTime += scaled;
    const double now = time_.gameTime;
    scenes_->forEachScene([now](Scene& s) { s.runDueCalls(now); });

    // 4-6. frame hooks, after-frame hooks, animation with IK
    scenes_->forEachScene([](Scene& s) { s.frame(); });
    scenes_->forEachScene([](Scene& s) { s.afterFrame(); });
    scenes_->forEachScene([scaled](Scene& s) { s.animate(scaled); });

    // 7. drawing
    if (presenter_)
        presenter_->present(*this);
    else
        drawImmediate();

    // 8. free what was destroyed; a requested scene load replaces the scene
    scenes_->forEachScene([](Scene& s) { s.collectGarbage(); });
    // Must come before applyPendingLoad(): while the in-frame flag is set, the manager only queues
    // a load again instead of doing it.
    scenes_->setInFrame(false);
    scenes_->applyPendingLoad();
    ++time_.frameCount;
    for (auto& hook : frameEndHooks_)
        hook(realSeconds);
}

void Runtime::drawImmediate() {
    scenes_->forEachScene([](Scene& s) { s.draw(); });
}

bool Runtime::sendMessage(std::string_view objectName, std::string_view method, const MethodArg& arg) {
    SceneObject* target = scenes_->find(objectName);
    if (!target) {
        SL_LOG_WARN("scene", "message \"" << method << "\" for \"" << objectName << "\": no such active object");
        return false;
    }
    // The message goes to each component that is not destroyed, not just the first taker; one
    // taker is enough for true.
    bool delivered = false;
    for (const auto& c : target->components())
        if (!c->destroyed() && callMethod(*c, method, arg))
            delivered = true;
    if (!delivered)
        SL_LOG_WARN("scene", "message \"" << method << "\" for \"" << objectName << "\": no component takes it");
    return delivered;
}

bool Runtime::callMethod(Component& component, std::string_view method, const MethodArg& arg) {
    return methodCaller_ && methodCaller_(component, method, arg);
}

} // namespace sl
