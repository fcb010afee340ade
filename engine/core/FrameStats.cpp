/*
 * Keeps per-frame timings in memory, mirrors them to a CSV file when one is open, and turns them
 * into medians, a 99th percentile and the worst frame. record() appends until recentOnly_ is set
 * and kRecent frames are held, then overwrites the ring slot ringNext_. summary() copies one field
 * at a time into the shared buffer scratch_ and ranks it there, so calls on one object must not
 * overlap. openCsv() and the destructor both go through close().
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace sl {

namespace {
constexpr size_t kChunk = 1 << 16; // frames: about 18 minutes at 60 frames a second

// The value at fraction q of the sorted values (nearest rank).
double rankValue(std::vector<double>& v, double q) {
    if (v.empty())
        return 0.0;
    // The index is capped because a q of 1 would give v.size(). With 4 values and q 0.5, k is 2,
    // the third smallest; no average of the middle two is taken.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    // nth_element reorders v but loses no value, so the caller can rank the same vector again.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}
} // namespace

FrameStats::FrameStats() = default;

FrameStats::~FrameStats() { close(); }

Result<void> FrameStats::openCsv(const std::string& path) {
    close();
    // file_ stays null when the open fails, so record() then keeps frames in memory only.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return makeError("cannot write the frame statistics file " + path + ": " + std::strerror(errno));
    file_ = f;
    path_ = path;
    std::fputs("frame,game_time_s,update_ms,physics_ms,draw_ms,total_ms,draw_calls\n", file_);
    return {};
}

void FrameStats::record(const FrameRecord& r) {
    if (recentOnly_ && records_.size() == kRecent) {
        records_[ringNext_] = r;
        ringNext_ = (ringNext_ + 1) % kRecent;
    } else {
        if (records_.size() == records_.capacity())
            records_.reserve(records_.capacity() + (recentOnly_ ? kRecent : kChunk));
        records_.push_back(r);
    }
    if (file_)
        std::fprintf(file_, "%lld,%.4f,%.3f,%.3f,%.3f,%.3f,%d\n", static_cast<long long>(r.frame), r.gameTime,
                     r.updateMs, r.physicsMs, r.drawMs, r.totalMs, r.drawCalls);
}

FrameSummary FrameStats::summary(int64_t recentFrames) const {
    FrameSummary s;
    const size_t n = records_.size();
    // The ring holds the recent frames in no particular order; a full record keeps them in order.
    const bool window = !recentOnly_ && recentFrames > 0 && static_cast<size_t>(recentFrames) < n;
    // With 1000 records and recentFrames 300, first is 700; a count of 0 or of at least n takes
    // all the records.
    const size_t first = window ? n - static_cast<size_t>(recentFrames) : 0;
    s.frames = static_cast<int64_t>(n - first);
    if (s.frames == 0)
        return s;
    if (scratch_.capacity() < n - first)
        scratch_.reserve(records_.capacity());
    auto median = [&](auto field) {
        scratch_.clear();
        for (size_t i = first; i < n; ++i)
            scratch_.push_back(static_cast<double>(field(records_[i])));
        return rankValue(scratch_, 0.5);
    };
    s.medianUpdateMs = median([](const FrameRecord& r) { return r.updateMs; });
    s.medianPhysicsMs = median([](const FrameRecord& r) { return r.physicsMs; });
    s.medianDrawMs = median([](const FrameRecord& r) { return r.drawMs; });
    s.medianDrawCalls = static_cast<int>(median([](const FrameRecord& r) { return r.drawCalls; }));
    // While worstFrame is negative a record is taken whatever its total; on equal totals the lower
    // index stays.
    for (size_t i = first; i < n; ++i)
        if (records_[i].totalMs > s.worstMs || s.worstFrame < 0) {
            s.worstMs = records_[i].totalMs;
            s.worstFrame = records_[i].frame;
        }
    // The totals are ranked last because each median() call refills scratch_. With 150 frames the
    // p99 index is 148, the second largest.
    s.medianMs = median([](const FrameRecord& r) { return r.totalMs; });
    s.p99Ms = rankValue(scratch_, 0.99); // scratch_ still holds the totals
    return s;
}

std::string FrameStats::describe(const FrameSummary& s) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << s.frames << " frames: total median " << s.medianMs << " ms, p99 " << s.p99Ms << " ms, worst " << s.worstMs
      << " ms (frame " << s.worstFrame << "); median update " << s.medianUpdateMs << " ms, physics "
      << s.medianPhysicsMs << " ms, draw " << s.medianDrawMs << " ms, " << s.medianDrawCalls << " draw calls";
    return o.str();
}

void FrameStats::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

} // namespace sl
