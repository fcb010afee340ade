/*
 * Pulses a button's scale with two cooperating parts: a routine that moves the scale one step at a
 * time, and the physics step that turns the direction round at the limits. They share isAdd and
 * the transform's own scale, which serves as the counter.
 */
#include "game/publisher/ButtonScaleEff.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ButtonScaleAnimation.h"
#include "engine/ui/UiResources.h"

namespace game {

float ButtonScaleEff::scale() const { return transform().localScale().x; }

void ButtonScaleEff::onEnable() {
    if (const sl::UiAnimationResource* res = sl::findUiAnimation(kControllerPath)) {
        sl::Component& a = res->attach(object());
        animator = sl::Ref<sl::Component>(&a);
        // The controller runs on real time; the pulse below drives the scale, so its own cycle stays still
        // (two pulses on one button would beat against each other).
        if (auto* anim = dynamic_cast<sl::ButtonScaleAnimation*>(&a))
            anim->playing = false;
    } else {
        SL_LOG_WARN("publisher", "Resources 未找到指定 AnimatorController " << kControllerPath);
    }
    // Equal or reversed limits leave no range to move in, so both are replaced; 1.4 to 1.4, for
    // example, becomes 1.0 to 1.4.
    if (scaleEndValue <= scaleStartValue) {
        SL_LOG_WARN("publisher", "缩放参数错误，请重新设置");
        scaleStartValue = 1.0f;
        scaleEndValue = 1.4f;
    }
    startRoutine(pulse());
}

sl::Routine ButtonScaleEff::pulse() {
    // With the defaults, 1.0 to 1.4 takes about 40 steps of 0.015 s, or roughly 0.6 s each way.
    // Any time scale other than exactly 1 ends the loop, slow motion included.
    while (runtime().time().timeScale == 1.0f) {
        const float s = scale() + (isAdd ? kStep : -kStep);
        transform().setLocalScale(glm::vec3(s));
        co_await sl::wait_for(scaleCD);
    }
}

// The limits are checked only here, so the routine can pass one slightly before the next physics
// step flips the direction.
void ButtonScaleEff::onPhysicsStep() {
    const float s = scale();
    if (isAdd && s >= scaleEndValue)
        isAdd = false;
    else if (!isAdd && s <= scaleStartValue)
        isAdd = true;
}

void registerButtonScaleEff(sl::TypeRegistry& r) {
    r.component<ButtonScaleEff>("ButtonScaleEff")
        .field("scaleStartValue", &ButtonScaleEff::scaleStartValue, "factor")
        .field("scaleEndValue", &ButtonScaleEff::scaleEndValue, "factor")
        .field("scaleCD", &ButtonScaleEff::scaleCD, "s")
        .field("isAdd", &ButtonScaleEff::isAdd);
}

} // namespace game
