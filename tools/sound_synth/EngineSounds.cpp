#include "EngineSounds.h"

#include <cmath>
#include <complex>

namespace sl::synth {

namespace {

constexpr double kLoudPeak = 0.708; // -3 dBFS

// Response of the resonances at f: each is a band-pass g / (1 + jQ (f/fc - fc/f)); the sum gives both the
// partial's amplitude and its phase, so the firing pulse keeps the shape a real resonant pipe gives it.
std::complex<double> response(const std::vector<Resonance>& resonances, double f) {
    std::complex<double> h = 0.0;
    for (const Resonance& r : resonances)
        h += r.gain / std::complex<double>(1.0, r.q * (f / r.centreHz - r.centreHz / f));
    return h;
}

// A gentle fall to nothing over the top fifth below `topHz`, so no partial stops abruptly.
double topTaper(double f, double topHz) {
    const double knee = 0.8 * topHz;
    if (f <= knee)
        return 1.0;
    if (f >= topHz)
        return 0.0;
    return 0.5 + 0.5 * std::cos(kPi * (f - knee) / (topHz - knee));
}

// Speakers and ears hear little below 30 Hz: keep those partials from eating the headroom.
double lowShelf(double f) { return f < 30.0 ? f / 30.0 : 1.0; }

struct EnginePartial {
    double hz;
    double amplitude;
    double phase;
};

std::vector<EnginePartial> enginePartials(const EngineTone& tone, double firingHz, Rng& rng) {
    std::vector<EnginePartial> partials;
    const double half = 0.5 * firingHz;
    for (int k = 1; k * half < tone.topHz; ++k) {
        const double f = k * half;
        const bool firingOrder = k % 2 == 0;
        const std::complex<double> h = response(tone.resonances, f);
        double a = std::abs(h) * std::pow(f / firingHz, -tone.rolloff) * topTaper(f, tone.topHz) * lowShelf(f);
        double phase = std::arg(h);
        if (!firingOrder) {
            a *= tone.halfOrderLevel;
            phase += tone.phaseJitter * rng.symmetric();
        } else if (f > 200.0) {
            phase += tone.firingJitter * std::min(1.0, (f - 200.0) / 800.0) * rng.symmetric();
        }
        partials.push_back({f, a, phase});
    }
    return partials;
}

} // namespace

EngineTone engineIdleTone() {
    EngineTone t;
    t.firingHz = 40;
    t.halfOrderLevel = 0.35;
    t.rolloff = 0.6;
    t.resonances = {{90.0, 1.2, 1.0}, {420.0, 2.5, 0.55}, {1250.0, 3.0, 0.22}, {2900.0, 4.0, 0.08}};
    t.topHz = 7000.0;
    t.wobbleHz = 1;
    t.wobbleDepth = 0.006;
    t.noiseLevel = 0.025;
    t.noiseLowHz = 150.0;
    t.noiseHighHz = 2500.0;
    t.seed = 0x1D1E;
    return t;
}

EngineTone engineHighTone() {
    EngineTone t;
    t.firingHz = 100;
    t.halfOrderLevel = 0.15;
    t.rolloff = 0.45;
    t.resonances = {{160.0, 1.0, 1.0}, {650.0, 2.0, 0.7}, {1800.0, 3.0, 0.35}, {3500.0, 4.0, 0.15}};
    t.topHz = 7500.0;
    t.wobbleHz = 2;
    t.wobbleDepth = 0.002;
    t.noiseLevel = 0.035;
    t.noiseLowHz = 300.0;
    t.noiseHighHz = 4000.0;
    t.seed = 0x4164;
    return t;
}

EngineTone motorbikeIdleTone(MotorbikeEngine engine) {
    EngineTone t;
    switch (engine) {
    case MotorbikeEngine::Four: // 1,300 rpm, four firings per two turns
        t.firingHz = 44;
        t.halfOrderLevel = 0.12;
        t.rolloff = 0.55;
        t.resonances = {{110.0, 1.1, 1.0}, {520.0, 2.2, 0.6}, {1500.0, 3.0, 0.3}, {3400.0, 4.0, 0.12}};
        t.wobbleDepth = 0.004;
        t.noiseLevel = 0.03;
        t.seed = 0xF0F1;
        break;
    case MotorbikeEngine::Twin: // 1,100 rpm, two uneven firings per two turns
        t.firingHz = 18;
        t.halfOrderLevel = 0.85;
        t.rolloff = 0.5;
        t.resonances = {{70.0, 1.0, 1.0}, {260.0, 2.0, 0.7}, {900.0, 2.5, 0.25}, {2300.0, 3.5, 0.07}};
        t.topHz = 6000.0;
        t.wobbleDepth = 0.01;
        t.phaseJitter = 0.9;
        t.noiseLevel = 0.02;
        t.seed = 0x7A17;
        break;
    case MotorbikeEngine::Single: // 1,500 rpm, one firing per two turns
        t.firingHz = 12;
        t.halfOrderLevel = 0.95;
        t.rolloff = 0.35;
        t.resonances = {{95.0, 1.3, 1.0}, {340.0, 2.5, 0.8}, {1100.0, 3.0, 0.3}, {2600.0, 3.5, 0.1}};
        t.topHz = 6000.0;
        t.wobbleHz = 2;
        t.wobbleDepth = 0.012;
        t.phaseJitter = 1.0;
        t.noiseLevel = 0.035;
        t.noiseFiringDepth = 1.0;
        t.seed = 0x5146;
        break;
    }
    return t;
}

EngineTone motorbikeHighTone(MotorbikeEngine engine) {
    EngineTone t;
    switch (engine) {
    case MotorbikeEngine::Four: // 8,000 rpm
        t.firingHz = 266;
        t.halfOrderLevel = 0.06;
        t.rolloff = 0.4;
        t.resonances = {{300.0, 1.0, 0.8}, {900.0, 2.0, 1.0}, {2400.0, 3.0, 0.5}, {4800.0, 4.0, 0.2}};
        t.topHz = 7500.0;
        t.wobbleHz = 3;
        t.wobbleDepth = 0.0015;
        t.noiseLevel = 0.05;
        t.noiseLowHz = 500.0;
        t.noiseHighHz = 5000.0;
        t.seed = 0xF0F2;
        break;
    case MotorbikeEngine::Twin: // 5,500 rpm
        t.firingHz = 92;
        t.halfOrderLevel = 0.55;
        t.rolloff = 0.45;
        t.resonances = {{120.0, 1.0, 1.0}, {480.0, 2.0, 0.75}, {1400.0, 3.0, 0.3}, {3000.0, 4.0, 0.1}};
        t.topHz = 7000.0;
        t.wobbleHz = 2;
        t.wobbleDepth = 0.003;
        t.noiseLevel = 0.04;
        t.noiseLowHz = 250.0;
        t.noiseHighHz = 3500.0;
        t.seed = 0x7A18;
        break;
    case MotorbikeEngine::Single: // 6,500 rpm
        t.firingHz = 54;
        t.halfOrderLevel = 0.7;
        t.rolloff = 0.35;
        t.resonances = {{140.0, 1.2, 1.0}, {520.0, 2.5, 0.8}, {1500.0, 3.0, 0.35}, {3200.0, 3.5, 0.12}};
        t.topHz = 7000.0;
        t.wobbleHz = 2;
        t.wobbleDepth = 0.004;
        t.noiseLevel = 0.05;
        t.noiseLowHz = 250.0;
        t.noiseHighHz = 4000.0;
        t.seed = 0x5147;
        break;
    }
    return t;
}

// Each partial of frequency f (whole Hz, so whole cycles per one-second loop) is
//   a cos(2π f n / N + φ + β sin(2π w n / N)),   β = depth · f / w,
// a frequency wobble of ±depth at w Hz; w is whole too, so the wobble closes over the loop as well.
// The noise is periodic noise of the loop's length, swelling with each firing:
//   noise(n) · (1 - d/2 + d/2 cos(2π F n / N)).
Samples renderEngine(const EngineTone& tone, int64_t count) {
    const auto loop = static_cast<int64_t>(kEngineLoopSeconds * kSampleRate);
    const LoopTable table(loop);
    Rng rng(tone.seed);
    const std::vector<EnginePartial> partials = enginePartials(tone, tone.firingHz, rng);
    Samples noise = periodicNoise(loop, rng, tone.noiseLowHz, tone.noiseHighHz);

    std::vector<double> sum(static_cast<size_t>(count), 0.0);
    for (const EnginePartial& p : partials) {
        const auto cycles = static_cast<int64_t>(std::lround(p.hz * kEngineLoopSeconds));
        const double beta = tone.wobbleHz > 0 ? tone.wobbleDepth * p.hz / tone.wobbleHz : 0.0;
        for (int64_t n = 0; n < count; ++n) {
            const double wobble = beta * table.sinAt(tone.wobbleHz, n);
            const double offset = p.phase + wobble;
            sum[static_cast<size_t>(n)] += p.amplitude * table.at(cycles, n, std::cos(offset), std::sin(offset));
        }
    }
    double peak = 0.0;
    for (int64_t n = 0; n < std::min(count, loop); ++n)
        peak = std::max(peak, std::fabs(sum[static_cast<size_t>(n)]));

    const double d = tone.noiseFiringDepth;
    Samples out(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        const double swell = 1.0 - 0.5 * d + 0.5 * d * table.cosAt(tone.firingHz, n);
        const double hiss = tone.noiseLevel * peak * noise[static_cast<size_t>(n % loop)] * swell;
        out[static_cast<size_t>(n)] = static_cast<float>(sum[static_cast<size_t>(n)] + hiss);
    }
    return out;
}

namespace {
Samples finishLoop(Samples loop) {
    rotateToZeroCrossing(loop);
    scaleToPeak(loop, kLoudPeak);
    return loop;
}
} // namespace

Samples engineIdleLoop() {
    return finishLoop(renderEngine(engineIdleTone(), static_cast<int64_t>(kEngineLoopSeconds * kSampleRate)));
}

Samples engineHighLoop() {
    return finishLoop(renderEngine(engineHighTone(), static_cast<int64_t>(kEngineLoopSeconds * kSampleRate)));
}

namespace {
Samples loopOf(const EngineTone& tone) {
    return finishLoop(renderEngine(tone, static_cast<int64_t>(kEngineLoopSeconds * kSampleRate)));
}
} // namespace

Samples bikeFourIdleLoop() { return loopOf(motorbikeIdleTone(MotorbikeEngine::Four)); }
Samples bikeFourHighLoop() { return loopOf(motorbikeHighTone(MotorbikeEngine::Four)); }
Samples bikeTwinIdleLoop() { return loopOf(motorbikeIdleTone(MotorbikeEngine::Twin)); }
Samples bikeTwinHighLoop() { return loopOf(motorbikeHighTone(MotorbikeEngine::Twin)); }
Samples bikeSingleIdleLoop() { return loopOf(motorbikeIdleTone(MotorbikeEngine::Single)); }
Samples bikeSingleHighLoop() { return loopOf(motorbikeHighTone(MotorbikeEngine::Single)); }

// The start is not a loop, so its partials are free-running phase accumulators whose frequency follows the
// firing rate F(t):
//   0 ... 0.62 s   cranking: compression pulses at 9 Hz under the starter motor's whine (gear teeth, ~300 Hz);
//   0.62 ... 0.9 s the engine catches and revs towards 85 Hz;
//   then           F(t) = 40 + 45 exp(-(t - 0.9) / 0.22) settles on the idle loop's 40 Hz,
// fading out over the last 0.25 s so the idle loop takes over.
Samples engineStart() {
    const double length = 1.8;
    const int64_t count = secondsToSamples(length);
    const EngineTone timbre = engineIdleTone();
    Rng rng(0x57A27);
    Samples noise = periodicNoise(secondsToSamples(0.5), rng, 200.0, 3000.0);

    const int maxPartials = 360;
    std::vector<double> phase(maxPartials + 1, 0.0);
    std::vector<double> jitter(maxPartials + 1, 0.0);
    std::vector<double> amplitude(maxPartials + 1, 0.0);
    std::vector<double> phaseOffset(maxPartials + 1, 0.0);
    constexpr int64_t kControlInterval = 32; // samples
    for (double& j : jitter)
        j = timbre.phaseJitter * rng.symmetric();
    double whinePhase = 0.0;

    Samples out(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double firing;
        double level;
        if (t < 0.62) {
            firing = 9.0;
            level = 0.45 * rampIn(t, 0.05);
        } else if (t < 0.9) {
            const double k = (t - 0.62) / 0.28;
            firing = 9.0 + (85.0 - 9.0) * k * k * (3.0 - 2.0 * k);
            level = 0.45 + 0.55 * k;
        } else {
            firing = 40.0 + 45.0 * std::exp(-(t - 0.9) / 0.22);
            level = 1.0 - 0.2 * (1.0 - std::exp(-(t - 0.9) / 0.3));
        }
        level *= rampOut(t, length - 0.25, 0.25);

        const double half = 0.5 * firing;
        const double top = 2000.0 + (timbre.topHz - 2000.0) * rampIn(t - 0.62, 0.12); // brighter once it fires
        if (n % kControlInterval == 0) // the timbre follows F at a control rate; the phases run every sample
            for (int k = 1; k <= maxPartials; ++k) {
                const double f = k * half;
                const std::complex<double> h = response(timbre.resonances, f);
                double a = std::abs(h) * std::pow(f / firing, -timbre.rolloff) * topTaper(f, top) * lowShelf(f);
                double offset = std::arg(h);
                if (k % 2 != 0) {
                    a *= timbre.halfOrderLevel;
                    offset += jitter[static_cast<size_t>(k)];
                }
                amplitude[static_cast<size_t>(k)] = a;
                phaseOffset[static_cast<size_t>(k)] = offset;
            }
        double v = 0.0;
        for (int k = 1; k <= maxPartials && k * half < top; ++k) {
            phase[static_cast<size_t>(k)] += kTwoPi * k * half / kSampleRate;
            v += amplitude[static_cast<size_t>(k)] *
                 std::cos(phase[static_cast<size_t>(k)] + phaseOffset[static_cast<size_t>(k)]);
        }
        v *= level;

        // Starter whine: a few harmonics of the gear mesh, rising as the starter spins up, gone as it disengages.
        const double whineHz = 260.0 + 60.0 * rampIn(t, 0.4);
        whinePhase += kTwoPi * whineHz / kSampleRate;
        const double whineLevel = 0.35 * rampIn(t, 0.04) * rampOut(t, 0.6, 0.08);
        double whine = 0.0;
        for (int k = 1; k <= 6; ++k)
            whine += std::sin(k * whinePhase) / k;
        v += whineLevel * whine;

        // A little noise on each cranking stroke and at the catch.
        const double crankPulse = 0.5 + 0.5 * std::cos(kTwoPi * 9.0 * t);
        const double noiseLevel = 0.12 * crankPulse * rampIn(t, 0.02) * rampOut(t, 0.7, 0.3);
        v += noiseLevel * noise[static_cast<size_t>(n % static_cast<int64_t>(noise.size()))];

        out[static_cast<size_t>(n)] = static_cast<float>(v);
    }
    scaleToPeak(out, kLoudPeak);
    return out;
}

} // namespace sl::synth
