// Frame statistics: the CSV rows, the median, 99th percentile and worst frame, and the overlay's recent window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/FrameStats.h"

namespace {

// Builds a record whose parts are fixed shares of the total: update a quarter, draw three
// quarters. A median total of 100 ms therefore means 25 ms of update and 75 ms of draw. Game time
// is the end of the frame, so frame 0 is at 1/60 s.
sl::FrameRecord frameOf(int64_t n, double totalMs) {
    sl::FrameRecord r;
    r.frame = n;
    r.gameTime = static_cast<double>(n + 1) / 60.0;
    r.updateMs = totalMs * 0.25;
    r.physicsMs = totalMs * 0.1;
    r.drawMs = totalMs * 0.75;
    r.totalMs = totalMs;
    r.drawCalls = static_cast<int>(n % 7);
    return r;
}

TEST(FrameStats, WritesOneRowPerFrameAndSummarisesTheRun) {
    const std::string path = (std::filesystem::temp_directory_path() / "sl_frame_stats_test.csv").string();
    sl::FrameStats stats;
    ASSERT_TRUE(stats.openCsv(path).ok());
    // 200 frames of 1 … 200 ms in a shuffled order (73 and 200 share no factor, so each value comes once).
    int64_t slowest = -1;
    for (int64_t i = 0; i < 200; ++i) {
        // Frame 0 takes 1 ms, frame 1 takes 74, frame 3 takes 219 % 200 + 1 = 20; the 200 ms frame
        // is number 63, away from either end of the run.
        const int64_t ms = i * 73 % 200 + 1;
        if (ms == 200)
            slowest = i;
        stats.record(frameOf(i, static_cast<double>(ms)));
    }
    const sl::FrameSummary s = stats.summary();
    // Closed before the file is read back below, so no row is still waiting in a buffer.
    stats.close();
    EXPECT_EQ(s.frames, 200);
    // With an even count the middle lies between 100 and 101; the tolerance accepts either one or
    // their mean.
    EXPECT_NEAR(s.medianMs, 100.0, 1.0);
    EXPECT_NEAR(s.p99Ms, 199.0, 1.0);
    EXPECT_EQ(s.worstMs, 200.0);
    EXPECT_EQ(s.worstFrame, slowest);
    EXPECT_NEAR(s.medianDrawMs, 75.0, 1.0);
    EXPECT_NEAR(s.medianUpdateMs, 25.0, 0.5);
    const std::string line = sl::FrameStats::describe(s);
    EXPECT_NE(line.find("200 frames: total median"), std::string::npos) << line;
    EXPECT_NE(line.find("worst 200.00 ms (frame " + std::to_string(slowest) + ")"), std::string::npos) << line;

    std::ifstream in(path);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(header, "frame,game_time_s,update_ms,physics_ms,draw_ms,total_ms,draw_calls");
    EXPECT_EQ(first, "0,0.0167,0.250,0.100,0.750,1.000,0");
    // The first row has already been read, so counting starts at one.
    int rows = 1;
    for (std::string l; std::getline(in, l);)
        ++rows;
    EXPECT_EQ(rows, 200);
    std::filesystem::remove(path);
}

TEST(FrameStats, RecentWindowAndRingCoverOnlyTheLastFrames) {
    sl::FrameStats all, ring;
    ring.keepRecentOnly();
    for (int64_t i = 0; i < 3000; ++i) { // slow at first, then steady at 5 ms
        all.record(frameOf(i, i < 1500 ? 40.0 : 5.0));
        ring.record(frameOf(i, i < 1500 ? 40.0 : 5.0));
    }
    EXPECT_EQ(all.summary().frames, 3000);
    EXPECT_EQ(all.summary(600).frames, 600);
    EXPECT_EQ(all.summary(600).worstMs, 5.0);
    EXPECT_EQ(all.summary().worstMs, 40.0);
    // The ring holds exactly kRecent frames after 3000. The next check also needs kRecent to be no
    // more than 1500, or slow frames would still be in it.
    EXPECT_EQ(ring.frames(), static_cast<int64_t>(sl::FrameStats::kRecent));
    EXPECT_EQ(ring.summary().worstMs, 5.0);
    EXPECT_EQ(sl::FrameStats().summary().frames, 0); // nothing recorded: all zero, no crash
}

TEST(FrameStats, AFileThatCannotBeWrittenIsAClearError) {
    sl::FrameStats stats;
    auto r = stats.openCsv("/nonexistent-directory/frames.csv");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("/nonexistent-directory/frames.csv"), std::string::npos) << r.error();
    EXPECT_FALSE(stats.writing());
}

} // namespace
