#pragma once
// Engine sounds. A running engine is heard mostly as the harmonic series of its firing frequency (one pulse of
// exhaust per firing), shaped by the resonances of the exhaust and the body, with weaker half-order partials
// from firings that are not all equally strong. Made that way, a loop can be played faster or slower (0.5× to
// 2.5×) and still sounds like the same engine at another speed, which broadband noise would not: resampled
// hiss turns into a dull or shrill rush. The steady loops are one second long and every partial makes a whole
// number of cycles in that second, so a loop joins itself without a seam.
#include <cstdint>
#include <vector>

#include "Synth.h"

namespace sl::synth {

struct Resonance {
    double centreHz; // Hz
    double q;        // sharpness: centre frequency over bandwidth
    double gain;     // relative
};

struct EngineTone {
    int firingHz = 40;          // firings per second, even so that the half-order partials are whole Hz too
    double halfOrderLevel = 0.3; // level of the half-order partials relative to the firing harmonics
    double rolloff = 0.6;        // partial k of the firing series falls as k^-rolloff before the resonances
    std::vector<Resonance> resonances;
    double topHz = 7000.0;       // highest partial, Hz: at 2.5× it stays under half the 44.1 kHz rate
    int wobbleHz = 1;            // speed wobble of an idling engine, whole Hz
    double wobbleDepth = 0.005;  // its depth, a fraction of the frequency
    double phaseJitter = 0.6;    // radians of random phase on the half-order partials
    double firingJitter = 1.2;   // radians of random phase on firing partials above 200 Hz: the pulse is
                                 // smeared by the pipe, which also keeps the peak level down
    double noiseLevel = 0.02;    // combustion noise, relative to the partials' peak (kept low, see above)
    double noiseLowHz = 150.0;   // Hz
    double noiseHighHz = 2500.0; // Hz
    double noiseFiringDepth = 0.8; // how much the noise swells with each firing, 0 ... 1
    uint64_t seed = 1;
};

constexpr double kEngineLoopSeconds = 1.0; // every partial above is a whole number of cycles in this time

EngineTone engineIdleTone();
EngineTone engineHighTone();

// The three motorbikes' engines, each with an idle and a high-revolution tone:
//   Four   an in-line four (vehicle 5): fast, even firing, few half orders, a bright induction howl at speed;
//   Twin   a V-twin (vehicle 6): uneven firing heard as strong half orders, a deep exhaust;
//   Single a thumper (vehicle 7): slow, punchy firing, almost as much half order as firing order.
enum class MotorbikeEngine { Four, Twin, Single };
EngineTone motorbikeIdleTone(MotorbikeEngine engine);
EngineTone motorbikeHighTone(MotorbikeEngine engine);

// `count` samples of the tone at 44.1 kHz, unscaled. Sample n + 44100 equals sample n (the loop closes).
Samples renderEngine(const EngineTone& tone, int64_t count);

// The finished loops: one second, starting at a zero crossing, peak at -3 dBFS.
Samples engineIdleLoop();
Samples engineHighLoop();
Samples bikeFourIdleLoop();
Samples bikeFourHighLoop();
Samples bikeTwinIdleLoop();
Samples bikeTwinHighLoop();
Samples bikeSingleIdleLoop();
Samples bikeSingleHighLoop();
// Starter motor, the engine catching, a short rev and the settle towards idle (about 1.8 s).
Samples engineStart();

} // namespace sl::synth
