/*
 * Hands out the lowest free voice below limit_, or -1 if none, and stops a voice before freeing
 * it.
 */
#include "AudioDevice.h"

namespace sl {

int AudioDevice::acquire() {
    for (int i = 0; i < limit_; ++i)
        if (!used_[i]) {
            used_[i] = true;
            ++inUse_;
            return i;
        }
    return -1;
}

void AudioDevice::release(int voice) {
    if (voice < 0 || voice >= kVoices || !used_[voice])
        return;
    stop(voice);
    used_[voice] = false;
    --inUse_;
}

} // namespace sl
