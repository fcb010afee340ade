// sound_synth: writes the game's synthesised clips as 16-bit mono 44.1 kHz WAV files.
//
//   sound_synth <output directory> [name ...]
//
// With names, only those clips are written. The output is the same on every run (fixed seeds).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "SoundCatalog.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    using namespace sl::synth;
    // Help is recognised only as the first argument. Asking for it exits with 0, while a missing
    // directory prints the same text and exits with 2.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: sound_synth <output directory> [name ...]\nclips:");
        for (const CatalogEntry& e : soundCatalog())
            std::printf(" %s", e.file.c_str());
        std::printf("\n");
        return argc < 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A directory that already exists leaves ec clear, so repeated runs into it work.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sound_synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    int written = 0;
    for (const CatalogEntry& e : soundCatalog()) {
        // With no names given, argc is 2 and every clip is wanted. Otherwise a name must match
        // exactly, and repeating it still writes the clip once, because the outer loop walks the
        // catalog.
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || e.file == argv[i];
        if (!wanted)
            continue;
        const Samples samples = e.make();
        const std::string path = (dir / (e.file + ".wav")).string();
        auto result = writeWav16Mono(path, toPcm16(samples), kSampleRate);
        if (!result) {
            std::fprintf(stderr, "sound_synth: %s\n", result.error().c_str());
            // One failed clip doesn't stop the rest; the count only affects the exit code.
            ++failures;
            continue;
        }
        // Mono means one sample per frame, so 22050 samples at 44100 Hz print as 0.50 s.
        std::printf("%-18s %6.2f s%s\n", e.file.c_str(), static_cast<double>(samples.size()) / kSampleRate,
                    e.loops ? "  loop" : "");
        ++written;
    }
    // Unknown names are reported only after the valid ones have been written, and each makes the
    // run fail.
    for (int i = 2; i < argc; ++i) {
        bool known = false;
        for (const CatalogEntry& e : soundCatalog())
            known = known || e.file == argv[i];
        if (!known) {
            std::fprintf(stderr, "sound_synth: no clip named '%s'\n", argv[i]);
            ++failures;
        }
    }
    return failures == 0 && written > 0 ? 0 : 1;
}
