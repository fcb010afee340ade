// The sound generators: loops that join without a seam, engine loops that survive being pitched up, and clips
// that neither clip nor start or stop with a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "EffectSounds.h"
#include "engine/audio/SoundClip.h"
#include "EngineSounds.h"
#include "SoundCatalog.h"
#include "Synth.h"

namespace {

using namespace sl::synth;

struct LoopRender {
    std::string name;
    int64_t length; // samples in one loop
    std::function<Samples(int64_t)> render;
};

// Each clip of the catalog, made once for all the tests here.
const Samples& made(const CatalogEntry& entry) {
    static std::map<std::string, Samples> cache;
    auto it = cache.find(entry.file);
    if (it == cache.end())
        it = cache.emplace(entry.file, entry.make()).first;
    return it->second;
}

std::vector<LoopRender> loopRenders() {
    const auto engineLoop = static_cast<int64_t>(kEngineLoopSeconds * kSampleRate);
    return {
        {"engine idle", engineLoop, [](int64_t n) { return renderEngine(engineIdleTone(), n); }},
        {"engine high", engineLoop, [](int64_t n) { return renderEngine(engineHighTone(), n); }},
        {"tyre skid", static_cast<int64_t>(kSkidLoopSeconds * kSampleRate), renderTyreSkid},
    };
}

// Rendering on past the end of a loop gives the loop's own beginning again, sample for sample: every partial,
// the wobble and the noise make whole cycles over the loop, so playing it looped continues the waveform.
TEST(SoundSynth, LoopsContinueIntoTheirOwnBeginning) {
    for (const LoopRender& loop : loopRenders()) {
        SCOPED_TRACE(loop.name);
        const int64_t extra = 512;
        const Samples s = loop.render(loop.length + extra);
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        ASSERT_GT(peak, 0.0f);
        double worst = 0.0;
        for (int64_t i = 0; i < extra; ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(s[static_cast<size_t>(loop.length + i)]) -
                                              s[static_cast<size_t>(i)]));
        EXPECT_LT(worst, 1e-5 * peak);
    }
}

// The finished loops as written (16-bit): the step from the last sample to the first is no bigger than the
// steps inside the loop, and neither is the bend (second difference) there: no click, no kink at the seam.
TEST(SoundSynth, FinishedLoopsHaveNoSeam) {
    for (const CatalogEntry& entry : soundCatalog()) {
        if (!entry.loops)
            continue;
        SCOPED_TRACE(entry.file);
        const std::vector<int16_t> pcm = toPcm16(made(entry));
        const size_t n = pcm.size();
        ASSERT_GT(n, 2u);
        auto at = [&](int64_t i) { return static_cast<double>(pcm[static_cast<size_t>((i + n) % n)]); };
        double maxStep = 0.0, maxBend = 0.0;
        for (int64_t i = 1; i + 1 < static_cast<int64_t>(n); ++i) {
            maxStep = std::max(maxStep, std::fabs(at(i) - at(i - 1)));
            maxBend = std::max(maxBend, std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)));
        }
        EXPECT_LE(std::fabs(at(0) - at(-1)), maxStep);
        EXPECT_LE(std::fabs(at(1) - 2 * at(0) + at(-1)), maxBend);
        EXPECT_LE(std::fabs(at(-1) - 2 * at(-2) + at(-3)), maxBend);
    }
}

// Played at 2.5× the engine loops must not fold back: everything above 44100 / 2 / 2.5 = 8820 Hz would.
// One loop is exactly one second, so DFT bin k is k Hz and each partial falls on a bin; the energy above
// 8820 Hz (every 7th bin, scaled up) is compared with the whole (Parseval: Σ|X_k|² over all bins = N Σ x²).
TEST(SoundSynth, EngineLoopsStayBelowTheAliasingLimitAtTwoAndAHalfTimes) {
    for (const CatalogEntry& entry : soundCatalog()) {
        if (entry.file.rfind("engine_", 0) != 0 || !entry.loops)
            continue;
        SCOPED_TRACE(entry.file);
        const Samples& s = made(entry);
        ASSERT_EQ(s.size(), static_cast<size_t>(kSampleRate));
        const auto n = static_cast<double>(s.size());
        double total = 0.0;
        for (float v : s)
            total += static_cast<double>(v) * v;
        total *= n;
        double high = 0.0;
        const int stride = 7;
        for (int k = 8820; k <= kSampleRate / 2; k += stride) {
            // Goertzel: the power of bin k.
            const double w = 2.0 * std::cos(kTwoPi * k / n);
            double s1 = 0.0, s2 = 0.0;
            for (float v : s) {
                const double s0 = v + w * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
            // Bins above the half rate mirror those below: count both halves of the spectrum.
            high += 2.0 * stride * power;
        }
        EXPECT_LT(high / total, 1e-5) << "energy above 8820 Hz, as a fraction of the whole (-50 dB)";
    }
}

// Every clip: within full scale, not silent, at most 20 s; one-shots start and end near silence.
TEST(SoundSynth, ClipsAreWithinFullScaleAndStartAndEndQuietly) {
    for (const CatalogEntry& entry : soundCatalog()) {
        SCOPED_TRACE(entry.file);
        const Samples& s = made(entry);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), static_cast<size_t>(20 * kSampleRate));
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.3f);
        if (!entry.loops) {
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

// The clips in assets/sounds are what the generators make now: a generator changed without running
// `cmake --build <dir> --target make_sounds` shows up here (within a step of rounding, for other maths libraries).
TEST(SoundSynth, CommittedClipsAreWhatTheGeneratorsMake) {
    for (const CatalogEntry& entry : soundCatalog()) {
        SCOPED_TRACE(entry.file);
        const std::string path = std::string(STUNTLANE_ASSET_DIR) + "/sounds/" + entry.file + ".wav";
        auto committed = sl::SoundClip::loadWavFile(path, entry.file);
        ASSERT_TRUE(committed.ok()) << committed.error();
        EXPECT_EQ((*committed)->channels(), 1);
        EXPECT_EQ((*committed)->sampleRate(), kSampleRate);
        const std::vector<int16_t> made16 = toPcm16(made(entry));
        const std::vector<int16_t>& file = (*committed)->samples();
        ASSERT_EQ(file.size(), made16.size());
        int worst = 0;
        for (size_t i = 0; i < file.size(); ++i)
            worst = std::max(worst, std::abs(file[i] - made16[i]));
        EXPECT_LE(worst, 2);
    }
}

} // namespace
