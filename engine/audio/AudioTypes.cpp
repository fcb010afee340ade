/*
 * Describes the two audio components to the type registry: their names, fields, hints and callable
 * methods.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"

namespace sl {

void registerAudioTypes(TypeRegistry& registry) {
    // Fields are bound to the members directly, so writing one skips the setter and its clamping;
    // voiceParams() clamps again when it reads them. A playing voice picks up a new pitch or
    // volume at the next endFrame().
    registry.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_, "clip name, e.g. \"sounds/engine_idle\"")
        .field("loop", &AudioSource::loop_)
        .field("pitch", &AudioSource::pitch_, "playback rate, 0 ... 4")
        .field("volume", &AudioSource::volume_, "0 ... 1")
        .field("playOnEnable", &AudioSource::playOnEnable_)
        .field("spatialMix", &AudioSource::spatialMix_, "0 = 2D ... 1 = 3D")
        .field("dopplerScale", &AudioSource::dopplerScale_, "0 ... 5")
        .field("minDistance", &AudioSource::minDistance_, "m")
        .field("maxDistance", &AudioSource::maxDistance_, "m")
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("playOnce", &AudioSource::playOnceNamed);
    registry.component<AudioListener>("AudioListener");
}

} // namespace sl
