/*
 * Renders notes and noise into sample buffers and combines them into clips. Generators mix their
 * notes with addAt, or with addWrapped for a loop, and call scaleToPeak last, because mixing
 * neither limits nor normalises the sum. Rng and OnePole carry state from call to call, so the
 * order of draws and samples is part of the result.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sl::synth {

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// sin_ takes its size from cos_, which works because cos_ is declared first in the class.
LoopTable::LoopTable(int64_t length) : length_(length), cos_(static_cast<size_t>(length)), sin_(cos_.size()) {
    for (int64_t i = 0; i < length; ++i) {
        const double phase = kTwoPi * static_cast<double>(i) / static_cast<double>(length);
        cos_[static_cast<size_t>(i)] = std::cos(phase);
        sin_[static_cast<size_t>(i)] = std::sin(phase);
    }
}

OnePole OnePole::withCorner(double cornerHz) {
    OnePole f;
    // A 1500 Hz corner gives a = 1 - exp(-0.2137), about 0.19.
    f.a = 1.0 - std::exp(-kTwoPi * cornerHz / kSampleRate);
    return f;
}

Samples periodicNoise(int64_t length, Rng& rng, double lowHz, double highHz) {
    std::vector<double> white(static_cast<size_t>(length));
    // Drawn up front so that both passes filter the same input.
    for (double& w : white)
        w = rng.symmetric();
    // Each copy keeps its own running y, so the sections work in series.
    OnePole hp1 = OnePole::withCorner(lowHz), hp2 = hp1;
    OnePole lp1 = OnePole::withCorner(highHz), lp2 = lp1, lp3 = lp1, lp4 = lp1;
    Samples out(white.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < white.size(); ++i) {
            const double band = hp2.highPass(hp1.highPass(white[i]));
            const double v = lp4.lowPass(lp3.lowPass(lp2.lowPass(lp1.lowPass(band))));
            if (pass == 1)
                out[i] = static_cast<float>(v);
        }
    scaleToPeak(out, 1.0);
    return out;
}

double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double rampIn(double t, double seconds) {
    if (t <= 0.0)
        return 0.0;
    // With seconds = 0 any t above 0 returns here, before the division below.
    if (t >= seconds)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / seconds);
}

double rampOut(double t, double start, double seconds) { return 1.0 - rampIn(t - start, seconds); }

Samples struck(const std::vector<Mode>& modes, double seconds, double attack) {
    Samples out(static_cast<size_t>(secondsToSamples(seconds)));
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double v = 0.0;
        for (const Mode& m : modes)
            v += m.amplitude * decay(t, m.tau) * std::sin(kTwoPi * m.hz * t);
        // End at silence: the last 5 ms fall to zero whatever is left of the decay.
        out[n] = static_cast<float>(v * rampIn(t, attack) * rampOut(t, seconds - 0.005, 0.005));
    }
    return out;
}

void scaleToPeak(Samples& samples, double peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::fabs(s));
    // A silent or empty buffer stays as it is, since there is no peak to divide by.
    if (largest <= 0.0f)
        return;
    const double k = peak / largest;
    for (float& s : samples)
        s = static_cast<float>(s * k);
}

void rotateToZeroCrossing(Samples& loop) {
    const size_t n = loop.size();
    if (n < 2)
        return;
    size_t best = 0;
    float bestValue = 2.0f;
    for (size_t i = 0; i < n; ++i) {
        // For i = 0 this is the last sample, so a crossing at the seam counts too. If none is
        // found, best stays 0 and the loop is not turned.
        const float before = loop[(i + n - 1) % n];
        if (before < 0.0f && loop[i] >= 0.0f && loop[i] < bestValue) {
            best = i;
            bestValue = loop[i];
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

void addWrapped(Samples& out, int64_t start, const Samples& note, double gain) {
    const auto n = static_cast<int64_t>(out.size());
    if (n == 0)
        return;
    for (size_t i = 0; i < note.size(); ++i) {
        // The remainder keeps the sign of a negative start: -3 in a loop of 10 gives -3, then 7.
        int64_t j = (start + static_cast<int64_t>(i)) % n;
        if (j < 0)
            j += n;
        out[static_cast<size_t>(j)] += static_cast<float>(note[i] * gain);
    }
}

void addAt(Samples& out, int64_t start, const Samples& note, double gain) {
    for (size_t i = 0; i < note.size(); ++i) {
        const int64_t j = start + static_cast<int64_t>(i);
        // A negative start loses the note's beginning instead of wrapping.
        if (j >= 0 && j < static_cast<int64_t>(out.size()))
            out[static_cast<size_t>(j)] += static_cast<float>(note[i] * gain);
    }
}

std::vector<int16_t> toPcm16(const Samples& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Scaling by 32767 keeps both ends symmetric: -1 becomes -32767, never -32768.
        const double v = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0) * 32767.0;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

} // namespace sl::synth
