#pragma once
// The cars' sounds: an engine loop per car (each at the revolutions where the car's sound plays at pitch 1),
// the turbo and transmission whines, off-road rolling on gravel, body scrapes on hard and soft ground, wind,
// and the one-shots: hard (crunch) and soft (thud) impacts, the suspension bump and a metal scratch.
//
// Loops close exactly: every partial makes a whole number of cycles per loop and noise is periodic
// (periodicNoise), so a loop joins itself without a seam. One-shots start with a short attack and end in a
// raised-cosine fade, so they neither click in nor out.
#include "Synth.h"

namespace sl::synth {

// Engine loops, one second each. The car's audio plays them at pitch 0.25 at idle (600 rpm) up to 1.5 at
// 6000 rpm, so pitch 1 is about 3840 rpm: the firing rate there is what each tone is built on.
Samples carEngineFourLoop();   // hatchback: an inline four, 128 firings per second
Samples carEngineSixLoop();    // sports car: a straight six with a hard exhaust, 192 per second
Samples carEngineEightLoop();  // pick-up: a cross-plane V8 burble (strong half orders), 160 per second
Samples carEngineDieselLoop(); // van: a four-cylinder diesel with its knock, 110 per second

Samples carTurboLoop();        // the turbo's whistle over rushing air, one second
Samples carTransmissionLoop(); // gear whine, one second
Samples carOffroadLoop();      // tyres rolling over gravel and dirt: crunching grit, two seconds
Samples carScrapeHardLoop();   // metal grinding along concrete, two seconds
Samples carScrapeSoftLoop();   // the body dragging through dirt and grass, two seconds
Samples carWindLoop();         // wind past the car, two seconds

Samples carImpactHard();       // a crunch: panel ring, crumpling and glass-free debris, about 0.9 s
Samples carImpactSoft();       // a dull thud, about 0.45 s
Samples carBump();             // a suspension thunk with a rattle, about 0.3 s
Samples carScratch();          // a short metal screech, about 0.4 s

} // namespace sl::synth
