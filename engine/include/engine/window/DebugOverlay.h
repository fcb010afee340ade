#pragma once
// The debug overlay (toggled with F1): frame time, the CPU time of the game's frame work and of drawing,
// physics steps and their time per step, draw calls, objects and components. Telemetry only: it takes no input and is not the game's UI.
// Other modules add lines through addStat (the physics world adds its step time there).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class FrameStats;
class Renderer;
class Runtime;

struct FrameTimes {
    double frameMs = 0.0;   // real time from one frame's start to the next, milliseconds
    double updateMs = 0.0;  // the runtime's frame work before drawing (input, physics, hooks)
    double drawMs = 0.0;    // building and submitting the drawing (CPU side)
    int physicsSteps = 0;   // physics steps in this frame
    double physicsMs = 0.0; // the real time those steps took (hooks, world step, contacts), milliseconds
};

class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }

    // A line "name: value unit", read each time the overlay is drawn.
    void addStat(std::string name, std::string unit, std::function<double()> value);

    void setGlDescription(std::string text) { glDescription_ = std::move(text); }
    // The frame figures the overlay summarises (median, p99 and worst of its recent frames), as --stats does.
    void setFrameStats(const FrameStats* stats) { frameStats_ = stats; }
    static constexpr int kSummaryFrames = 600; // 10 s at 60 frames a second
    // Records this frame's figures (kept for a short running average).
    void record(const FrameTimes& times);
    // Draws the overlay over the frame with the renderer's screen drawing.
    void draw(Renderer& renderer, Runtime& runtime, float realSeconds);

private:
    struct Stat {
        std::string name, unit;
        std::function<double()> value;
    };
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Stat> stats_;
    std::string glDescription_;
    const FrameStats* frameStats_ = nullptr;
    bool visible_ = false;
    static constexpr int kHistory = 60;
    FrameTimes history_[kHistory] = {};
    int historyCount_ = 0, historyNext_ = 0;
};

} // namespace sl
