/*
 * Maps touches to a two-wheeler's control hub, with one template serving both hub types. onCreate
 * finds the knobs and the hub; presses and drags then go through mapSticks, which turns a screen
 * point into a deflection, moves the knob and writes the hub, while named buttons set hub flags
 * directly. Values stay in the hub until another touch changes them or onPointerUp clears them.
 */
#include "game/twowheel/TouchControls.h"

#include <cmath>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AnchoredRect.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"

namespace game {

namespace {
// The knob is the background's first child, so the child order in the scene matters; an unset
// background or a missing child gives null.
sl::Image* knobOf(const sl::Ref<sl::Image>& background) {
    if (!background)
        return nullptr;
    sl::SceneObject* first = background->object().child(0);
    return first ? first->findComponent<sl::Image>() : nullptr;
}
} // namespace

// Converts a screen point to a stick deflection of length 1 at most, x sideways and z up the
// screen. On false, deflection keeps its old value.
bool stickDeflection(const sl::Image& background, glm::vec2 screenPoint, glm::vec3& deflection) {
    const sl::AnchoredRect* rect = background.object().findComponent<sl::AnchoredRect>();
    glm::vec2 local;
    if (!rect || !sl::screenPointToLocal(*rect, screenPoint, local))
        return false;
    const glm::vec2 size = rect->size();
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return false; // a collapsed background has no centre to deflect from
    // The centre is at local (-width/2, height/2). On a 200 × 200 background, local (-50, 150)
    // gives x = 0.5 and z = 0.5, while the corner (0, 200) gives (1, 1), shortened to about 0.707
    // each.
    glm::vec3 d(2.0f * local.x / size.x + 1.0f, 0.0f, 2.0f * local.y / size.y - 1.0f);
    const float length = glm::length(d);
    if (length > 1.0f)
        d /= length;
    deflection = d;
    return true;
}

// The knob travels half the background's size at full deflection: 0.5 on a 200 wide background
// moves it 50 sideways. Without a background rectangle it goes to 0.
void placeKnob(sl::Image* knob, const sl::Image* background, const glm::vec3& deflection) {
    sl::AnchoredRect* knobRect = knob ? knob->object().findComponent<sl::AnchoredRect>() : nullptr;
    const sl::AnchoredRect* bgRect = background ? background->object().findComponent<sl::AnchoredRect>() : nullptr;
    if (!knobRect)
        return;
    const glm::vec2 size = bgRect ? bgRect->size() : glm::vec2(0.0f);
    knobRect->anchoredPosition = {deflection.x * size.x / 2.0f, deflection.z * size.y / 2.0f};
}

template <class Hub> const char* TouchControls<Hub>::hubName() {
    if constexpr (std::is_same_v<Hub, MotorBikeControl>)
        return "MotorBikeControl";
    else
        return "controlHub";
}

// If findHub finds no hub, outsideControls stays null and the sticks still move their knobs.
template <class Hub> void TouchControls<Hub>::onCreate() {
    joystickImg = knobOf(bgImgJoyRight);
    joystickImgLeft = knobOf(bgImgJoyLeft);
    findHub(runtime(), *this, ctrlHub, outsideControls, hubName());
}

template <class Hub> void TouchControls<Hub>::mapSticks(glm::vec2 p) {
    const sl::Input& in = runtime().input();
    const float half = static_cast<float>(in.screenWidth() / 2); // halved as whole pixels
    Hub* hub = outsideControls.get();
    // stickDeflection comes last in the condition because it writes inputVector, which must not
    // change for a touch outside this stick's half. Both halves use strict comparisons, so a touch
    // exactly on the middle line moves neither stick.
    if (sl::Image* bg = bgImgJoyRight.get(); bg && p.x > half && stickDeflection(*bg, p, inputVector)) {
        placeKnob(joystickImg.get(), bg, inputVector);
        if (hub) {
            hub->Vertical = inputVector.z;
            hub->Horizontal = inputVector.x;
        }
    }
    if (sl::Image* bg = bgImgJoyLeft.get();
        bg && p.x < half && p.y < kLeftStickBandPixels && stickDeflection(*bg, p, inputVectorLeft)) {
        placeKnob(joystickImgLeft.get(), bg, inputVectorLeft);
        if (hub) {
            hub->VerticalMassShift = inputVectorLeft.z;
            hub->HorizontalMassShift = inputVectorLeft.x;
        }
    }
}

template <class Hub> void TouchControls<Hub>::onPointerDown(const sl::PointerEventData& data) {
    if (!data.pressedObject)
        return;
    const std::string_view name = data.pressedObject->name();
    // Handled before the hub check, so the knob follows the finger even without a hub.
    if (name == "Stick") {
        mapSticks(data.position);
        return;
    }
    Hub* hub = outsideControls.get();
    if (!hub)
        return;
    // These flags stay set until onPointerUp clears them, except ESPMode, which flips on each
    // press and survives the release.
    if (name == "Button_X")
        hub->rearBrakeOn = true;
    else if (name == "Button_R")
        hub->restartBike = true;
    else if (name == "Button_Rf")
        hub->fullRestartBike = true;
    else if (name == "Button_E")
        hub->ESPMode = !hub->ESPMode;
    else if (name == "Button_rev")
        hub->reverse = true;
}

// Goes by position alone, whatever object the press began on.
template <class Hub> void TouchControls<Hub>::onDrag(const sl::PointerEventData& data) { mapSticks(data.position); }

// Any finger lifted ends every control at once, even while another finger still holds a stick or a button:
// nothing can stay held by a touch the controls have lost track of.
template <class Hub> void TouchControls<Hub>::onPointerUp(const sl::PointerEventData&) {
    // Zeroed first because placeKnob reads these vectors to bring the knobs back to the centre.
    inputVector = glm::vec3(0.0f);
    inputVectorLeft = glm::vec3(0.0f);
    placeKnob(joystickImg.get(), bgImgJoyRight.get(), inputVector);
    placeKnob(joystickImgLeft.get(), bgImgJoyLeft.get(), inputVectorLeft);
    Hub* hub = outsideControls.get();
    if (!hub)
        return;
    hub->rearBrakeOn = false;
    hub->restartBike = false;
    hub->fullRestartBike = false;
    hub->reverse = false;
    hub->Vertical = 0.0f;
    hub->Horizontal = 0.0f;
    hub->VerticalMassShift = 0.0f;
    hub->HorizontalMassShift = 0.0f;
}

// The member bodies live in this source file, so each hub type needs its instantiation here;
// another type would also need its own branch in hubName.
template class TouchControls<MotorBikeControl>;
template class TouchControls<controlHub>;

} // namespace game
