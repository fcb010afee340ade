#pragma once
// Every clip the synthesiser makes, by the resource name the game loads it under ("sounds/engine_idle"
// is assets/sounds/engine_idle.wav).
#include <string>
#include <vector>

#include "Synth.h"

namespace sl::synth {

struct CatalogEntry {
    std::string file;   // file name in assets/sounds, without ".wav"
    bool loops;         // made to be played looping
    Samples (*make)();  // the generator
};

const std::vector<CatalogEntry>& soundCatalog();

} // namespace sl::synth
