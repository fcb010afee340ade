#include "CarSounds.h"

#include <cmath>

#include "EngineSounds.h"

namespace sl::synth {

namespace {
constexpr double kLoudPeak = 0.7;
constexpr double kTopHz = 5800.0; // played up to 1.5×: stays under half the sample rate

Samples finishLoop(Samples loop, double peak = kLoudPeak) {
    rotateToZeroCrossing(loop);
    scaleToPeak(loop, peak);
    return loop;
}

Samples engineLoop(EngineTone t) {
    t.topHz = kTopHz;
    return finishLoop(renderEngine(t, static_cast<int64_t>(kEngineLoopSeconds * kSampleRate)));
}

// A whole number of cycles per loop of `seconds` for a wanted frequency.
int64_t cyclesFor(double hz, double seconds) { return static_cast<int64_t>(std::lround(hz * seconds)); }

// Fades a one-shot out over its last `tail` seconds.
void fadeOut(Samples& s, double tail) {
    const double length = static_cast<double>(s.size()) / kSampleRate;
    for (size_t n = 0; n < s.size(); ++n)
        s[n] = static_cast<float>(s[n] * rampOut(static_cast<double>(n) / kSampleRate, length - tail, tail));
}
} // namespace

Samples carEngineFourLoop() {
    EngineTone t;
    t.firingHz = 128;
    t.halfOrderLevel = 0.12;
    t.rolloff = 0.5;
    t.resonances = {{180.0, 1.1, 1.0}, {700.0, 2.2, 0.6}, {1900.0, 3.0, 0.3}, {3600.0, 4.0, 0.1}};
    t.wobbleHz = 2;
    t.wobbleDepth = 0.002;
    t.noiseLevel = 0.03;
    t.noiseLowHz = 300.0;
    t.noiseHighHz = 3500.0;
    t.seed = 0xCA41;
    return engineLoop(t);
}

Samples carEngineSixLoop() {
    EngineTone t;
    t.firingHz = 192;
    t.halfOrderLevel = 0.08;
    t.rolloff = 0.35;
    t.resonances = {{240.0, 1.0, 1.0}, {900.0, 2.5, 0.8}, {2400.0, 3.5, 0.45}, {4200.0, 4.0, 0.2}};
    t.wobbleHz = 3;
    t.wobbleDepth = 0.0015;
    t.noiseLevel = 0.04;
    t.noiseLowHz = 500.0;
    t.noiseHighHz = 4500.0;
    t.seed = 0xCA62;
    return engineLoop(t);
}

Samples carEngineEightLoop() {
    EngineTone t;
    t.firingHz = 160;
    t.halfOrderLevel = 0.65; // the uneven firing of the two banks: the burble
    t.rolloff = 0.7;
    t.resonances = {{110.0, 1.0, 1.0}, {380.0, 2.0, 0.7}, {1100.0, 3.0, 0.25}, {2600.0, 4.0, 0.08}};
    t.wobbleHz = 1;
    t.wobbleDepth = 0.004;
    t.phaseJitter = 1.0;
    t.noiseLevel = 0.03;
    t.noiseLowHz = 120.0;
    t.noiseHighHz = 2200.0;
    t.seed = 0xCA88;
    return engineLoop(t);
}

Samples carEngineDieselLoop() {
    EngineTone t;
    t.firingHz = 110;
    t.halfOrderLevel = 0.25;
    t.rolloff = 0.4; // the knock keeps the upper partials strong
    t.resonances = {{140.0, 1.2, 1.0}, {520.0, 2.0, 0.5}, {1500.0, 2.5, 0.45}, {3200.0, 3.0, 0.3}};
    t.wobbleHz = 1;
    t.wobbleDepth = 0.003;
    t.noiseLevel = 0.08;
    t.noiseLowHz = 800.0;
    t.noiseHighHz = 5000.0;
    t.noiseFiringDepth = 1.0; // the clatter comes with every firing
    t.seed = 0xCAD1;
    return engineLoop(t);
}

// The whistle: the compressor's blade-pass tone near 2.8 kHz with its octave, wavering by ±0.5 % (whole
// cycles), over air rushing through the intake (periodic noise 1.5 ... 7 kHz).
Samples carTurboLoop() {
    const int64_t n = kSampleRate; // one second
    const LoopTable table(n);
    Rng rng(0x7B0);
    const Samples air = periodicNoise(n, rng, 1500.0, 7000.0);
    const int64_t c = cyclesFor(2800.0, 1.0);
    const double beta = 0.005 * 2800.0 / 3.0;
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double w = beta * table.sinAt(3, i);
        const double tone = table.at(c, i, std::cos(w), std::sin(w)) +
                            0.25 * table.at(2 * c, i, std::cos(2 * w), std::sin(2 * w));
        out[static_cast<size_t>(i)] = static_cast<float>(tone + 0.5 * air[static_cast<size_t>(i)]);
    }
    return finishLoop(out, 0.6);
}

// Gear whine: the mesh frequency of the gears (about 620 Hz) with two harmonics and a faint sideband from
// the shaft turning (±24 Hz), all whole cycles per second.
Samples carTransmissionLoop() {
    const int64_t n = kSampleRate;
    const LoopTable table(n);
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        double v = table.cosAt(620, i) + 0.4 * table.cosAt(1240, i) + 0.15 * table.cosAt(1860, i);
        v += 0.2 * (table.cosAt(596, i) + table.cosAt(644, i));
        out[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    return finishLoop(out, 0.55);
}

// Gravel: a bed of low rumble and grit (periodic noise) with hundreds of small stone clicks scattered at
// random, each a few milliseconds of bright noise, wrapped round the loop's end.
Samples carOffroadLoop() {
    const int64_t n = 2 * kSampleRate;
    Rng rng(0x6A7E1);
    const Samples rumble = periodicNoise(n, rng, 60.0, 400.0);
    const Samples grit = periodicNoise(n, rng, 900.0, 5000.0);
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<float>(0.9 * rumble[static_cast<size_t>(i)] + 0.35 * grit[static_cast<size_t>(i)]);
    OnePole hp = OnePole::withCorner(1200.0);
    for (int k = 0; k < 700; ++k) {
        const int64_t at = static_cast<int64_t>(rng.uniform() * static_cast<double>(n));
        const double gain = 0.15 + 0.35 * rng.uniform();
        const double tau = 0.0008 + 0.002 * rng.uniform();
        Samples click(static_cast<size_t>(secondsToSamples(0.012)));
        for (size_t j = 0; j < click.size(); ++j) {
            const double t = static_cast<double>(j) / kSampleRate;
            click[j] = static_cast<float>(rampIn(t, 0.0003) * decay(t, tau) * hp.highPass(rng.symmetric()));
        }
        addWrapped(out, at, click, gain);
    }
    return finishLoop(out, 0.6);
}

// Grinding metal: bright noise (1 ... 7 kHz) whose level stutters as the edge catches and slips (a sum of
// whole-cycle cosines at 7, 13 and 29 Hz), with the panel singing at two sustained modes.
Samples carScrapeHardLoop() {
    const int64_t n = 2 * kSampleRate;
    const LoopTable table(n);
    Rng rng(0x5C4A);
    const Samples noise = periodicNoise(n, rng, 1000.0, 7000.0);
    const Samples body = periodicNoise(n, rng, 200.0, 1200.0);
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double stutter = 0.6 + 0.2 * table.cosAt(14, i) + 0.12 * table.cosAt(26, i) + 0.08 * table.cosAt(58, i);
        const double ring = 0.18 * table.cosAt(cyclesFor(2150.0, 2.0), i) + 0.1 * table.cosAt(cyclesFor(3420.0, 2.0), i);
        out[static_cast<size_t>(i)] = static_cast<float>(stutter * (noise[static_cast<size_t>(i)] + ring) +
                                                         0.4 * body[static_cast<size_t>(i)]);
    }
    return finishLoop(out, 0.6);
}

// Dragging through dirt: soft low noise (100 ... 1200 Hz) that swells and rustles (whole-cycle cosines).
Samples carScrapeSoftLoop() {
    const int64_t n = 2 * kSampleRate;
    const LoopTable table(n);
    Rng rng(0x5C50F);
    const Samples low = periodicNoise(n, rng, 100.0, 1200.0);
    const Samples rustle = periodicNoise(n, rng, 1500.0, 4000.0);
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double swell = 0.7 + 0.2 * table.cosAt(6, i) + 0.1 * table.cosAt(22, i);
        out[static_cast<size_t>(i)] = static_cast<float>(swell * low[static_cast<size_t>(i)] +
                                                         0.25 * (0.6 + 0.4 * table.cosAt(34, i)) * rustle[static_cast<size_t>(i)]);
    }
    return finishLoop(out, 0.55);
}

// Wind: broad noise (150 ... 2500 Hz) with slow gusts (whole cycles of 1 and 3 per loop) and a faint whistle.
Samples carWindLoop() {
    const int64_t n = 2 * kSampleRate;
    const LoopTable table(n);
    Rng rng(0x3A1D);
    const Samples noise = periodicNoise(n, rng, 150.0, 2500.0);
    Samples out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double gust = 0.75 + 0.15 * table.cosAt(1, i) + 0.1 * table.cosAt(3, i);
        const double whistle = 0.04 * gust * table.cosAt(cyclesFor(780.0, 2.0), i);
        out[static_cast<size_t>(i)] = static_cast<float>(gust * noise[static_cast<size_t>(i)] + whistle);
    }
    return finishLoop(out, 0.5);
}

// The crunch: a burst of crumpling (noise 300 ... 6000 Hz falling fast), the panels ringing at their modes, a
// low body thump, and a few late bits of debris.
Samples carImpactHard() {
    const double length = 0.9;
    const std::vector<Mode> panel = {{92.0, 0.09, 0.9}, {185.0, 0.12, 0.6}, {433.0, 0.1, 0.45}, {1130.0, 0.07, 0.3},
                                     {2610.0, 0.04, 0.22}, {3870.0, 0.03, 0.12}};
    Samples out = struck(panel, length, 0.0008);
    Rng rng(0xC2A5);
    OnePole lp = OnePole::withCorner(6000.0), hp = OnePole::withCorner(300.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double crumple = rampIn(t, 0.001) * (decay(t, 0.05) + 0.3 * decay(t, 0.18));
        out[i] += static_cast<float>(1.2 * crumple * hp.highPass(lp.lowPass(rng.symmetric())));
    }
    for (int k = 0; k < 6; ++k) {
        const std::vector<Mode> bit = {{1500.0 + 2500.0 * rng.uniform(), 0.01, 0.5}, {4000.0 + 2000.0 * rng.uniform(), 0.006, 0.3}};
        addAt(out, secondsToSamples(0.12 + 0.5 * rng.uniform()), struck(bit, 0.05, 0.0004), 0.25);
    }
    fadeOut(out, 0.08);
    scaleToPeak(out, 0.8);
    return out;
}

// The thud: a low, quickly damped body mode with a soft noise puff.
Samples carImpactSoft() {
    const double length = 0.45;
    const std::vector<Mode> body = {{62.0, 0.08, 1.0}, {118.0, 0.05, 0.5}, {260.0, 0.03, 0.2}};
    Samples out = struck(body, length, 0.002);
    Rng rng(0x7D0D);
    OnePole lp = OnePole::withCorner(900.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] += static_cast<float>(0.6 * rampIn(t, 0.002) * decay(t, 0.03) * lp.lowPass(rng.symmetric()));
    }
    fadeOut(out, 0.06);
    scaleToPeak(out, 0.75);
    return out;
}

// The bump: the spring and damper taking a hit (a low thunk) and the suspension parts rattling once.
Samples carBump() {
    const double length = 0.3;
    const std::vector<Mode> thunk = {{78.0, 0.05, 1.0}, {150.0, 0.03, 0.4}};
    Samples out = struck(thunk, length, 0.0015);
    const std::vector<Mode> rattle = {{1250.0, 0.008, 0.4}, {2300.0, 0.005, 0.3}};
    addAt(out, secondsToSamples(0.004), struck(rattle, 0.04, 0.0004), 0.35);
    addAt(out, secondsToSamples(0.03), struck(rattle, 0.04, 0.0004), 0.2);
    fadeOut(out, 0.05);
    scaleToPeak(out, 0.6);
    return out;
}

// The screech: a metal edge chattering over a surface: a bright tone near 3.1 kHz whose pitch sags and whose
// level chatters at 60 Hz, over hiss.
Samples carScratch() {
    const double length = 0.4;
    Samples out(static_cast<size_t>(secondsToSamples(length)));
    Rng rng(0x5C7A);
    OnePole hp = OnePole::withCorner(2000.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 3100.0 - 500.0 * t / length;
        phase += kTwoPi * hz / kSampleRate;
        const double chatter = 0.65 + 0.35 * std::sin(kTwoPi * 60.0 * t);
        const double env = rampIn(t, 0.01) * rampOut(t, length - 0.12, 0.12);
        out[i] = static_cast<float>(env * (chatter * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) +
                                           0.5 * hp.highPass(rng.symmetric())));
    }
    scaleToPeak(out, 0.6);
    return out;
}

} // namespace sl::synth
