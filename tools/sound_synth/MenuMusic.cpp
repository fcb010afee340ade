#include "MenuMusic.h"

#include <cmath>

namespace sl::synth {

namespace {

// A kick drum: a sine whose pitch drops from 120 to 45 Hz in a few tens of milliseconds.
Samples kick() {
    Samples out(static_cast<size_t>(secondsToSamples(0.35)));
    double phase = 0.0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        phase += kTwoPi * (45.0 + 75.0 * decay(t, 0.03)) / kSampleRate;
        out[n] = static_cast<float>(decay(t, 0.12) * rampOut(t, 0.3, 0.05) * std::sin(phase));
    }
    return out;
}

// A snare: band-passed noise with a short 190 Hz body.
Samples snare(Rng& rng) {
    Samples out(static_cast<size_t>(secondsToSamples(0.25)));
    OnePole hp = OnePole::withCorner(1500.0);
    OnePole lp = OnePole::withCorner(7000.0);
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const double noise = lp.lowPass(hp.highPass(rng.symmetric()));
        const double body = 0.6 * decay(t, 0.05) * std::sin(kTwoPi * 190.0 * t);
        out[n] = static_cast<float>((0.9 * decay(t, 0.07) * noise + body) * rampIn(t, 0.0007) *
                                    rampOut(t, 0.22, 0.03));
    }
    return out;
}

// A closed hi-hat: a few tens of milliseconds of high-passed noise.
Samples hat(Rng& rng) {
    Samples out(static_cast<size_t>(secondsToSamples(0.06)));
    OnePole hp1 = OnePole::withCorner(7000.0), hp2 = hp1;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        out[n] = static_cast<float>(decay(t, 0.015) * rampIn(t, 0.0005) * rampOut(t, 0.05, 0.01) *
                                    hp2.highPass(hp1.highPass(rng.symmetric())));
    }
    return out;
}

// A plucked bass: a band-limited sawtooth whose upper harmonics die faster than the fundamental.
Samples bass(double hz, double seconds) {
    Samples out(static_cast<size_t>(secondsToSamples(seconds)));
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double v = 0.0;
        for (int k = 1; k * hz < 4000.0; ++k)
            v += std::exp(-0.08 * k * t / 0.1) / k * std::sin(kTwoPi * k * hz * t);
        out[n] = static_cast<float>(v * decay(t, 0.6) * rampIn(t, 0.004) * rampOut(t, seconds - 0.03, 0.03));
    }
    return out;
}

// A soft pad: two slightly detuned voices of mellow harmonics (1/k²), slow to rise and fall.
Samples pad(double hz, double seconds) {
    Samples out(static_cast<size_t>(secondsToSamples(seconds)));
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double v = 0.0;
        for (double detune : {0.997, 1.003})
            for (int k = 1; k <= 6; ++k)
                v += std::sin(kTwoPi * k * hz * detune * t) / (k * k);
        out[n] = static_cast<float>(0.5 * v * rampIn(t, 0.25) * rampOut(t, seconds - 0.4, 0.4));
    }
    return out;
}

// The lead: odd harmonics (a hollow square-like tone), a quick decay to a sustain and a late vibrato.
Samples lead(double hz, double seconds) {
    Samples out(static_cast<size_t>(secondsToSamples(seconds)));
    double phase = 0.0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const double vib = 0.004 * rampIn(t - 0.18, 0.15) * std::sin(kTwoPi * 5.5 * t);
        phase += kTwoPi * hz * (1.0 + vib) / kSampleRate;
        double v = 0.0;
        for (int k = 1; k * hz < 8000.0; k += 2)
            v += std::sin(k * phase) / (k * std::sqrt(static_cast<double>(k)));
        const double env = (0.7 + 0.3 * decay(t, 0.12)) * rampIn(t, 0.01) * rampOut(t, seconds - 0.05, 0.05);
        out[n] = static_cast<float>(v * env);
    }
    return out;
}

struct Note {
    double beat;   // from the start of the loop
    double length; // beats
    int midi;
};

} // namespace

Samples menuMusic() {
    const double beatSeconds = 60.0 / kMusicBeatsPerMinute;
    const int beats = kMusicBars * 4;
    Samples out(static_cast<size_t>(secondsToSamples(beats * beatSeconds)));
    auto at = [&](double beat) { return secondsToSamples(beat * beatSeconds); };
    Rng rng(0x3E4E);

    // Drums: four on the floor, snare on 2 and 4, hats on the off-beats, a short fill into the top.
    const Samples kickNote = kick();
    for (int b = 0; b < beats; ++b) {
        addWrapped(out, at(b), kickNote, 0.9);
        if (b % 2 == 1)
            addWrapped(out, at(b), snare(rng), 0.45);
        addWrapped(out, at(b + 0.5), hat(rng), 0.16);
    }
    for (double b : {31.25, 31.5, 31.75})
        addWrapped(out, at(b), snare(rng), 0.25);

    // Harmony, one chord a bar: Am F C G, twice. Bass roots and pad voicings.
    const int roots[] = {33, 29, 36, 31};                                    // A1 F1 C2 G1
    const int voicings[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int bassPattern[8] = {0, 0, 12, 0, 0, 0, 12, 0}; // semitones above the root, per eighth
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const int chord = bar % 4;
        for (int e = 0; e < 8; ++e)
            addWrapped(out, at(bar * 4 + e * 0.5), bass(noteHz(roots[chord] + bassPattern[e]), 0.5 * beatSeconds),
                       0.32);
        for (int v = 0; v < 3; ++v)
            addWrapped(out, at(bar * 4), pad(noteHz(voicings[chord][v]), 4 * beatSeconds + 0.35), 0.12);
    }

    // The tune, in A minor pentatonic with the chord tones.
    const Note melody[] = {
        {0, 1, 76},    {1, 0.5, 74},  {1.5, 0.5, 72}, {2, 1.5, 69},  {3.5, 0.5, 72},                 // Am
        {4, 1, 74},    {5, 0.5, 72},  {5.5, 0.5, 69}, {6, 1, 65},    {7, 1, 69},                     // F
        {8, 0.5, 67},  {8.5, 0.5, 69}, {9, 1, 72},    {10, 1, 76},   {11, 1, 79},                    // C
        {12, 1.5, 74}, {13.5, 0.5, 71}, {14, 2, 67},                                                 // G
        {16, 1, 76},   {17, 0.5, 74}, {17.5, 0.5, 72}, {18, 1.5, 69}, {19.5, 0.5, 72},               // Am
        {20, 1, 77},   {21, 0.5, 76}, {21.5, 0.5, 74}, {22, 1, 72},   {23, 1, 69},                   // F
        {24, 0.5, 67}, {24.5, 0.5, 72}, {25, 1, 76},  {26, 1, 79},   {27, 1, 76},                    // C
        {28, 1, 74},   {29, 1, 71},   {30, 1, 74},    {31, 1, 71},                                   // G
    };
    for (const Note& n : melody)
        addWrapped(out, at(n.beat), lead(noteHz(n.midi), n.length * beatSeconds * 0.92), 0.22);

    scaleToPeak(out, 0.7);
    return out;
}

} // namespace sl::synth
