#pragma once
// The game clock. Game time runs with the time scale (0 while paused); unscaled time does not.
#include <cstdint>

namespace sl {

struct Time {
    static constexpr float kPhysicsStep = 0.02f;  // seconds of scaled game time per physics step
    static constexpr float kMaxFrameTime = 0.25f; // seconds; a longer frame is counted as this (no spiral)

    float timeScale = 1.0f;        // 0 pauses game time; 1 is real time
    double gameTime = 0.0;         // seconds of scaled game time since the runtime started
    double physicsTime = 0.0;      // seconds of scaled game time covered by physics steps
    double unscaledTime = 0.0;     // seconds of real time
    float frameDelta = 0.0f;       // scaled duration of the current frame, seconds
    float unscaledFrameDelta = 0.0f;
    bool inPhysicsStep = false;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    // Telemetry (debug overlay, benchmarks): the physics steps of the last frame and the real time they took.
    int lastFramePhysicsSteps = 0;
    double lastFramePhysicsMilliseconds = 0.0;

    // Duration of the current phase: the physics step inside a physics step, else the frame time.
    float delta() const { return inPhysicsStep ? kPhysicsStep : frameDelta; }
    float fixedDelta() const { return kPhysicsStep; }
    // Scaled time of the current phase.
    double now() const { return inPhysicsStep ? physicsTime : gameTime; }
};

} // namespace sl
