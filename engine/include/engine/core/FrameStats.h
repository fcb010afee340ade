#pragma once
// Per-frame timing figures: where a frame's time goes (update, physics, drawing) and how many draw calls it made.
//
// FrameStats keeps every frame of a run (for the median, 99th percentile and worst frame at the end) and, when
// given a file, writes one CSV row per frame as it goes:
//
//   frame,game_time_s,update_ms,physics_ms,draw_ms,total_ms,draw_calls
//
// update = the runtime's frame work before drawing (input, physics steps, hooks), physics = the part of it
// spent in physics steps, draw = building, submitting and finishing the drawing, total = the whole frame.
// The debug overlay reads the same figures over its recent window (summary(recentFrames)).
//
// Storage grows in large chunks, so a run allocates a few times in its first minutes and never per frame.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sl {

struct FrameRecord {
    int64_t frame = 0;       // frame number, from 0
    double gameTime = 0.0;   // s of scaled game time at the frame's end
    double updateMs = 0.0;   // ms
    double physicsMs = 0.0;  // ms
    double drawMs = 0.0;     // ms
    double totalMs = 0.0;    // ms
    int drawCalls = 0;
};

struct FrameSummary {
    int64_t frames = 0;
    double medianMs = 0.0, p99Ms = 0.0, worstMs = 0.0; // of the total
    int64_t worstFrame = -1;
    double medianUpdateMs = 0.0, medianPhysicsMs = 0.0, medianDrawMs = 0.0;
    int medianDrawCalls = 0;
};

class FrameStats {
public:
    FrameStats();
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Starts the CSV file (header row); the error names the file. Without a file only the figures are kept.
    Result<void> openCsv(const std::string& path);
    bool writing() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Keeps only the last kRecent frames (a long session without a file); summaries then cover those.
    static constexpr size_t kRecent = 1024;
    void keepRecentOnly() { recentOnly_ = true; }

    void record(const FrameRecord& r);
    int64_t frames() const { return static_cast<int64_t>(records_.size()); }

    // Over the whole run, or over the last `recentFrames` frames when > 0.
    FrameSummary summary(int64_t recentFrames = 0) const;
    // "N frames: total median X ms, p99 Y ms, worst Z ms (frame K); update …, physics …, draw …, D draw calls".
    static std::string describe(const FrameSummary& s);

    // Flushes and closes the file (also done by the destructor).
    void close();

private:
    std::vector<FrameRecord> records_;
    mutable std::vector<double> scratch_; // sorting space for summaries
    bool recentOnly_ = false;
    size_t ringNext_ = 0; // the slot the next frame overwrites once the ring is full
    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace sl
