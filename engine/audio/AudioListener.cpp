/*
 * Keeps the listener on the audio system's list while it is enabled, and takes it off on disable
 * or destruction.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace sl {

AudioListener::~AudioListener() {
    if (registered_)
        AudioSystem::get().removeListener(*this);
}

void AudioListener::onEnable() {
    AudioSystem::get().addListener(*this);
    registered_ = true;
}

void AudioListener::onDisable() {
    AudioSystem::get().removeListener(*this);
    registered_ = false;
}

} // namespace sl
