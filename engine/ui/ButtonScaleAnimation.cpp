/*
 * Pulses the object's rectangle between its normal size and 1 + amplitude by writing
 * animationScale each frame while playing, and sets it back to 1 when enabled or disabled.
 */
#include "engine/ui/ButtonScaleAnimation.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/AnchoredRect.h"

namespace sl {

float ButtonScaleAnimation::scaleAt(float seconds) const {
    if (period <= 0.0f)
        return 1.0f;
    const float phase = std::fmod(seconds, period) / period;
    // With amplitude 0.1, phase 0 gives 1, phase 0.5 gives 1.1, and phase 1 is back at 1, so the
    // loop has no jump.
    return 1.0f + amplitude * 0.5f * (1.0f - std::cos(2.0f * 3.14159265f * phase));
}

void ButtonScaleAnimation::apply(float scale) {
    if (AnchoredRect* rt = object().findComponent<AnchoredRect>())
        rt->animationScale = glm::vec2(scale);
}

void ButtonScaleAnimation::onEnable() {
    elapsed_ = 0.0f;
    apply(1.0f);
}

void ButtonScaleAnimation::onFrame() {
    if (!playing)
        return;
    // The fallback of 1 keeps fmod from a zero divisor.
    elapsed_ = std::fmod(elapsed_ + time().unscaledFrameDelta, period > 0.0f ? period : 1.0f);
    apply(scaleAt(elapsed_));
}

void ButtonScaleAnimation::onDisable() {
    apply(1.0f);
}

} // namespace sl
