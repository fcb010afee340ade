#pragma once
// Shared by the fuzz targets: one-time set-up of the game's types and assets, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Registers every component type, points the assets at the repository's, and silences the log (a fuzzer
// makes millions of load errors; they are the expected outcome, not findings).
void setUpOnce();

inline std::string_view text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A scratch directory for targets that need files, one per process, removed at exit.
const std::string& scratchDirectory();

} // namespace fuzz
