#pragma once
// Clips made in code and measurements of rendered output, for the audio tests.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/AudioSystem.h"

namespace sltest {

constexpr int kRate = sl::AudioSystem::kLoopbackRate;

// A mono sine of `hz` (a whole number of cycles in `seconds`, so it loops cleanly), peak `amplitude`.
inline sl::ClipHandle sineClip(double hz, double seconds = 1.0, double amplitude = 0.25, std::string name = "sine") {
    const auto n = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / kRate)));
    return sl::SoundClip::fromSamples(std::move(name), std::move(s), 1, kRate);
}

struct Stereo {
    std::vector<float> left, right;
};

// Renders `frames` frames from the loopback output.
inline Stereo render(int frames) {
    std::vector<float> interleaved(static_cast<size_t>(frames) * 2);
    sl::AudioSystem::get().render(interleaved.data(), frames);
    Stereo out;
    out.left.reserve(frames);
    out.right.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        out.left.push_back(interleaved[2 * i]);
        out.right.push_back(interleaved[2 * i + 1]);
    }
    return out;
}

// Lets the mixer settle (a voice starts, or its gain ramps, over the first few hundred frames), then renders.
inline Stereo settledRender(int frames = 22050) {
    render(4096);
    return render(frames);
}

inline double rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / s.size());
}

inline double peak(const std::vector<float>& s) {
    double p = 0.0;
    for (float v : s)
        p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// Dominant frequency from upward zero crossings, Hz.
inline double crossingsHz(const std::vector<float>& s) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++crossings;
    return crossings * static_cast<double>(kRate) / static_cast<double>(s.size());
}

} // namespace sltest
