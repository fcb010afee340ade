// The device of headless runs and tests: no OpenAL, but every voice keeps its state (playing, loop, time
// into the clip at its pitch), so a source reads the same whether anyone hears it or not.
#include <cmath>

#include "AudioDevice.h"

namespace sl {

namespace {

class NullAudioDevice final : public AudioDevice {
public:
    void start(int voice, const SoundClip& clip, bool loop, const VoiceParams& params) override {
        Voice& v = voices_[voice];
        v.playing = true;
        v.loop = loop;
        v.position = 0.0;
        v.length = clip.length();
        v.pitch = params.pitch;
    }
    void stop(int voice) override {
        voices_[voice].playing = false;
        voices_[voice].position = 0.0;
    }
    void setLoop(int voice, bool loop) override { voices_[voice].loop = loop; }
    void setParams(int voice, const VoiceParams& params) override { voices_[voice].pitch = params.pitch; }
    bool playing(int voice) const override { return voices_[voice].playing; }
    double offset(int voice) const override { return voices_[voice].playing ? voices_[voice].position : 0.0; }

    void advance(double seconds) override {
        for (Voice& v : voices_) {
            if (!v.playing)
                continue;
            v.position += seconds * v.pitch;
            if (v.position < v.length)
                continue;
            if (v.loop && v.length > 0.0)
                v.position = std::fmod(v.position, v.length);
            else
                v.playing = false;
        }
    }

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        double position = 0.0; // seconds into the clip
        double length = 0.0;   // seconds
        float pitch = 1.0f;
    };
    Voice voices_[kVoices];
};

} // namespace

std::unique_ptr<AudioDevice> makeNullDevice() { return std::make_unique<NullAudioDevice>(); }

} // namespace sl
