#include "JingleSounds.h"

#include <cmath>

namespace sl::synth {

namespace {

// A small tuned bar: the partials of a free bar (1, 2.76, 5.40, 8.93 × the fundamental) plus a soft octave,
// the higher ones dying faster.
Samples bell(double hz, double seconds) {
    return struck({{hz, 0.45, 1.0},
                   {2.0 * hz, 0.30, 0.18},
                   {2.76 * hz, 0.22, 0.35},
                   {5.40 * hz, 0.10, 0.16},
                   {8.93 * hz, 0.05, 0.08}},
                  seconds, 0.001);
}

// A brass-like note: the harmonic series below 8 kHz, brighter as it gets louder (the upper harmonics grow
// faster than the fundamental as the player blows harder), with an optional vibrato and a formant.
struct BrassNote {
    double hz;             // Hz
    double seconds;        // length, release included
    double attack = 0.03;  // seconds
    double release = 0.08; // seconds
    double vibratoDepth = 0.0; // fraction of the frequency
    double vibratoHz = 5.5;    // Hz
    double vibratoDelay = 0.15; // seconds before the vibrato sets in
    double formantHz = 1200.0;  // centre of the bell's resonance, Hz
    double formantSweep = 0.0;  // a "wah": the formant moves by this many Hz over the note
    double slide = 0.0;         // the pitch falls by this fraction over the note's second half
};

Samples brass(const BrassNote& note) {
    Samples out(static_cast<size_t>(secondsToSamples(note.seconds)));
    double phase = 0.0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        const double env = rampIn(t, note.attack) * rampOut(t, note.seconds - note.release, note.release);
        const double vib = note.vibratoDepth * rampIn(t - note.vibratoDelay, 0.2) *
                           std::sin(kTwoPi * note.vibratoHz * t);
        const double half = note.seconds * 0.5;
        const double slide = t > half ? note.slide * (t - half) / half : 0.0;
        const double hz = note.hz * (1.0 + vib) * (1.0 - slide);
        phase += kTwoPi * hz / kSampleRate;
        const double formant = note.formantHz + note.formantSweep * std::sin(kPi * std::min(1.0, t / note.seconds));
        double v = 0.0;
        for (int k = 1; k * hz < 8000.0; ++k) {
            const double f = k * hz;
            const double shape = 1.0 / (1.0 + std::pow((f - formant) / (0.8 * formant), 2.0));
            const double brightness = std::pow(env, 0.3 * (k - 1));
            v += (1.0 / k + 0.6 * shape) * brightness * std::sin(k * phase);
        }
        out[n] = static_cast<float>(v * env);
    }
    return out;
}

} // namespace

Samples checkpointChime() {
    Samples out(static_cast<size_t>(secondsToSamples(1.2)));
    addAt(out, 0, bell(noteHz(88), 1.1));                        // E6
    addAt(out, secondsToSamples(0.11), bell(noteHz(95), 1.09), 0.9); // B6
    scaleToPeak(out, 0.7);
    return out;
}

Samples winJingle() {
    Samples out(static_cast<size_t>(secondsToSamples(2.2)));
    const double step = 0.125; // seconds per arpeggio note
    const int arpeggio[] = {67, 72, 76, 79}; // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
        BrassNote n{noteHz(arpeggio[i]), 0.16};
        n.release = 0.05;
        addAt(out, secondsToSamples(i * step), brass(n), 0.8);
    }
    const double chordStart = 4 * step;
    for (int midi : {72, 76, 79, 84}) { // C5 E5 G5 C6, held
        BrassNote n{noteHz(midi), 2.2 - chordStart};
        n.attack = 0.04;
        n.release = 0.6;
        n.vibratoDepth = 0.005;
        n.vibratoDelay = 0.25;
        addAt(out, secondsToSamples(chordStart), brass(n), 0.55);
    }
    for (int i = 0; i < 3; ++i) // sparkle
        addAt(out, secondsToSamples(chordStart + 0.06 * i), bell(noteHz(96 + 4 * i), 1.0), 0.35);
    scaleToPeak(out, 0.8);
    return out;
}

Samples loseSting() {
    Samples out(static_cast<size_t>(secondsToSamples(2.5)));
    const int notes[] = {67, 66, 65}; // G4 F#4 F4, then a long E4
    const double step = 0.42;
    for (int i = 0; i < 3; ++i) {
        BrassNote n{noteHz(notes[i]), 0.4};
        n.attack = 0.04;
        n.release = 0.1;
        n.formantHz = 500.0;
        n.formantSweep = 900.0; // the mute opens and closes
        addAt(out, secondsToSamples(i * step), brass(n), 0.8);
    }
    BrassNote last{noteHz(64), 2.5 - 3 * step};
    last.attack = 0.05;
    last.release = 0.5;
    last.formantHz = 500.0;
    last.formantSweep = 900.0;
    last.vibratoDepth = 0.02;
    last.vibratoHz = 5.0;
    last.vibratoDelay = 0.2;
    last.slide = 0.04;
    addAt(out, secondsToSamples(3 * step), brass(last), 0.8);
    scaleToPeak(out, 0.8);
    return out;
}

} // namespace sl::synth
