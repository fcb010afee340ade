#pragma once
// The level's feedback sounds: the checkpoint chime, the win jingle and the lose sting.
#include "Synth.h"

namespace sl::synth {

// Two bright bell strokes a fifth apart, about 1.2 s with the ring.
Samples checkpointChime();
// A rising brass arpeggio into a held major chord with a sparkle on top, about 2.2 s.
Samples winJingle();
// Four muted-brass notes falling by semitones, the last one long with a wide vibrato, about 2.5 s.
Samples loseSting();

} // namespace sl::synth
