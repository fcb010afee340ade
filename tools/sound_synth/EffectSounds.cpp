#include "EffectSounds.h"

#include <cmath>

namespace sl::synth {

Samples gearClick() {
    const double length = 0.13;
    Samples out(static_cast<size_t>(secondsToSamples(length)));
    // The thunk: the gearbox casing, falling a little in pitch as the hit spreads.
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const double hz = 150.0 + 40.0 * decay(t, 0.01);
        out[n] = static_cast<float>(0.6 * decay(t, 0.018) * rampIn(t, 0.0008) * std::sin(kTwoPi * hz * t));
    }
    const std::vector<Mode> clack = {
        {1180.0, 0.012, 0.40}, {2350.0, 0.007, 0.50}, {3710.0, 0.005, 0.35}, {5120.0, 0.003, 0.20}};
    addAt(out, secondsToSamples(0.002), struck(clack, 0.06, 0.0005));
    std::vector<Mode> second = clack;
    for (Mode& m : second)
        m.hz *= 0.92;
    addAt(out, secondsToSamples(0.047), struck(second, 0.06, 0.0005), 0.5);
    // The edge of the hit: a couple of milliseconds of bright noise.
    Rng rng(0x6EA2);
    OnePole hp = OnePole::withCorner(2500.0);
    for (int64_t n = 0; n < secondsToSamples(0.004); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        out[static_cast<size_t>(n + secondsToSamples(0.002))] +=
            static_cast<float>(0.25 * rampIn(t, 0.0005) * decay(t, 0.0012) * hp.highPass(rng.symmetric()));
    }
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = static_cast<float>(out[n] * rampOut(static_cast<double>(n) / kSampleRate, length - 0.01, 0.01));
    scaleToPeak(out, 0.6);
    return out;
}

// The squeal: a rubber stick-slip tone near 860 Hz with two weaker harmonics. Its pitch wanders as the
// contact patch changes, written as phase modulation by two slow whole-cycle sines (3 and 11 cycles per
// loop); its loudness flutters at 46 Hz (the stick-slip rate) and swells slowly (2 cycles per loop). Under it,
// periodic road hiss.
//   tone(n) = Σ_h a_h cos(2π h c n / N + h (β1 sin(2π 3 n / N) + β2 sin(2π 11 n / N)))
// with c = 860 Hz · N / 44100 whole cycles per loop.
Samples renderTyreSkid(int64_t count) {
    const auto loop = static_cast<int64_t>(kSkidLoopSeconds * kSampleRate);
    const LoopTable table(loop);
    Rng rng(0x5C1D);
    Samples hiss = periodicNoise(loop, rng, 400.0, 6000.0);

    const auto cycles = static_cast<int64_t>(860.0 * kSkidLoopSeconds); // whole cycles per loop
    const double harmonics[] = {1.0, 0.35, 0.12};
    const double loopHz = 1.0 / kSkidLoopSeconds;
    const double beta1 = 0.03 * 860.0 / (3 * loopHz);  // ±3 % at 1.5 Hz
    const double beta2 = 0.012 * 860.0 / (11 * loopHz); // ±1.2 % at 5.5 Hz
    const auto flutterCycles = static_cast<int64_t>(46.0 * kSkidLoopSeconds);

    Samples out(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        const double wander = beta1 * table.sinAt(3, n) + beta2 * table.sinAt(11, n);
        double tone = 0.0;
        for (int h = 1; h <= 3; ++h) {
            const double offset = h * wander;
            tone += harmonics[h - 1] * table.at(h * cycles, n, std::cos(offset), std::sin(offset));
        }
        const double flutter = 1.0 - 0.15 + 0.15 * table.cosAt(flutterCycles, n);
        const double swell = 1.0 - 0.12 + 0.12 * table.cosAt(2, n);
        const double v = tone * flutter * swell + 0.22 * hiss[static_cast<size_t>(n % loop)];
        out[static_cast<size_t>(n)] = static_cast<float>(v);
    }
    return out;
}

Samples tyreSkid() {
    Samples loop = renderTyreSkid(static_cast<int64_t>(kSkidLoopSeconds * kSampleRate));
    rotateToZeroCrossing(loop);
    scaleToPeak(loop, 0.63);
    return loop;
}

Samples buttonClick() {
    const std::vector<Mode> tick = {{620.0, 0.008, 0.30}, {1800.0, 0.005, 0.60}, {3400.0, 0.003, 0.30}};
    Samples out = struck(tick, 0.045, 0.0003);
    scaleToPeak(out, 0.5);
    return out;
}

} // namespace sl::synth
