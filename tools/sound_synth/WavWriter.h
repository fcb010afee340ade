#pragma once
// Writes 16-bit PCM mono WAV files (RIFF, little-endian).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sl::synth {

Result<void> writeWav16Mono(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

} // namespace sl::synth
