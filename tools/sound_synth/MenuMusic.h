#pragma once
// The menu's background music: eight bars at 128 beats per minute (15 s) in A minor over Am F C G, with drums,
// a plucked bass, a soft pad and a lead. Every note is mixed into the loop modulo its length, so the tails
// of the last bar ring on at the start of the first exactly as they do when the loop repeats: it joins
// itself without a seam.
#include "Synth.h"

namespace sl::synth {

constexpr double kMusicBeatsPerMinute = 128.0;
constexpr int kMusicBars = 8; // of four beats

Samples menuMusic();

} // namespace sl::synth
