#pragma once
// Building blocks of the sound generators: sample buffers, a seeded random source, oscillators that close
// exactly over a loop, periodic noise, envelopes and the conversion to 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl::synth {

constexpr int kSampleRate = 44100; // samples per second of every clip
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<float>; // mono, full scale is -1 ... 1

// SplitMix64. The standard library's distributions differ between implementations, so the generators draw
// from this alone: the same seed gives the same clip everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); } // 0 ... 1
    double symmetric() { return 2.0 * uniform() - 1.0; }                                         // -1 ... 1

private:
    uint64_t state_;
};

// Sine and cosine over a loop of `length` samples. A partial that makes a whole number c of cycles per loop
// has the phase 2π ((c · n) mod length) / length at sample n; reading that index from a table makes sample
// n + length exactly the same number as sample n, so the loop closes without a seam however far it is rendered.
class LoopTable {
public:
    explicit LoopTable(int64_t length);
    int64_t length() const { return length_; }
    double cosAt(int64_t cycles, int64_t n) const { return cos_[index(cycles, n)]; }
    double sinAt(int64_t cycles, int64_t n) const { return sin_[index(cycles, n)]; }
    // cos(2π c n / length + φ), given cos φ and sin φ.
    double at(int64_t cycles, int64_t n, double cosPhase, double sinPhase) const {
        const size_t i = index(cycles, n);
        return cos_[i] * cosPhase - sin_[i] * sinPhase;
    }

private:
    size_t index(int64_t cycles, int64_t n) const {
        int64_t i = ((cycles % length_) * (n % length_)) % length_;
        return static_cast<size_t>(i < 0 ? i + length_ : i);
    }
    int64_t length_;
    std::vector<double> cos_;
    std::vector<double> sin_;
};

// Band-limited noise that repeats exactly every `length` samples: white noise filtered by a band-pass
// (two one-pole sections below, four above, so little is left an octave over `highHz`) run twice round the loop, so the filter has forgotten its
// starting state when the kept pass begins. Index it modulo `length`.
Samples periodicNoise(int64_t length, Rng& rng, double lowHz, double highHz);

// A first-order low-pass / high-pass, y = y + a (x - y), with a = 1 - exp(-2π fc / rate).
struct OnePole {
    double a = 1.0;
    double y = 0.0;
    static OnePole withCorner(double cornerHz);
    double lowPass(double x) { return y += a * (x - y); }
    double highPass(double x) { return x - lowPass(x); }
};

// exp(-t / tau) for t ≥ 0, 0 before; tau in seconds.
double decay(double t, double tau);
// A raised-cosine ramp from 0 at t = 0 to 1 at t = seconds.
double rampIn(double t, double seconds);
// 1 until `start`, then a raised-cosine fall to 0 over `seconds`.
double rampOut(double t, double start, double seconds);

// A struck mode: a sine of `hz` that dies away as exp(-t / tau).
struct Mode {
    double hz;        // Hz
    double tau;       // seconds
    double amplitude; // relative
};
// The modes struck together, `seconds` long, with a raised-cosine attack of `attack` seconds (a struck object
// still takes a moment to move; a zero attack would start with a step).
Samples struck(const std::vector<Mode>& modes, double seconds, double attack);

// Scales so the largest magnitude is `peak` (full scale 1).
void scaleToPeak(Samples& samples, double peak);
// Turns a periodic loop so it begins at the upward zero crossing nearest to zero: a player that starts or
// stops the clip without looping then starts and stops near silence.
void rotateToZeroCrossing(Samples& loop);
// Adds `note` into `out` starting at `start`, wrapping round the end (the tail of a note that runs past the
// end of a loop sounds at its beginning, as it would when the loop repeats).
void addWrapped(Samples& out, int64_t start, const Samples& note, double gain = 1.0);
// Adds `note` at `start`, dropping what runs past the end.
void addAt(Samples& out, int64_t start, const Samples& note, double gain = 1.0);

// Rounds to 16-bit samples, clipping at full scale.
std::vector<int16_t> toPcm16(const Samples& samples);

inline int64_t secondsToSamples(double seconds) {
    return static_cast<int64_t>(seconds * kSampleRate + 0.5);
}
// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);

} // namespace sl::synth
