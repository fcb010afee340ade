#pragma once
// On-screen controls of a two-wheeler: two sticks and five named buttons inside one control area. The
// component sits on the area's UI element and takes its pointer events; the motorbike and bicycle versions
// differ only in the hub they write (mobileControlsBike, mobileControls).
//
// Sticks. Each stick has a background image whose rectangle has its pivot at the bottom-right corner, and a
// knob image on the background's first child. A drag (or a press on "Stick") maps the pointer into the
// background's own frame, local (x, y) with x in -w ... 0 and y in 0 ... h, and deflects the stick to
//     d = (2x / w + 1, 0, 2y / h - 1),  scaled back to length 1 when longer,
// so the centre of the background is rest and a drag beyond it stays at full deflection in its direction.
// The knob moves to anchored position (d.x * w / 2, d.z * h / 2). The right stick follows pointers on the
// right half of the screen and writes throttle/brake (Vertical = d.z) and steering (Horizontal = d.x); the
// left stick follows pointers on the left half within 170 pixels of the bottom edge and writes the rider's
// weight (VerticalMassShift = d.z, HorizontalMassShift = d.x).
//
// Buttons, by the name of the UI object pressed: "Stick" (the stick mapping at once), "Button_X" (rear
// brake), "Button_R" (restart), "Button_Rf" (full restart), "Button_E" (flips ESP), "Button_rev" (reverse).
// The name is that of the topmost UI object under the press, so a knob must let the pointer through
// (raycastTarget false) for a press on it to count as a press on its stick.
// Lifting any finger recentres both sticks and clears every hub value but ESPMode.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Pointers on the left half of the screen move the left stick only this close to the bottom edge (pixels).
inline constexpr float kLeftStickBandPixels = 170.0f;

template <class Hub> class TouchControls : public sl::Component, public sl::PointerHandler {
public:
    sl::Ref<sl::Image> bgImgJoyRight;   // background of the right stick (throttle, brake, steering)
    sl::Ref<sl::Image> bgImgJoyLeft;    // background of the left stick (rider's weight)
    sl::Ref<sl::Image> joystickImg;     // knob of the right stick: the image on bgImgJoyRight's first child
    sl::Ref<sl::Image> joystickImgLeft; // knob of the left stick: the image on bgImgJoyLeft's first child
    glm::vec3 inputVector{0.0f};        // right stick deflection: x sideways, z forward, y 0; length <= 1
    glm::vec3 inputVectorLeft{0.0f};    // left stick deflection, same form
    sl::Ref<sl::SceneObject> ctrlHub;   // the object "gameScenario", found when created
    sl::Ref<Hub> outsideControls;       // its hub of this kind

    void onCreate() override;
    void onPointerDown(const sl::PointerEventData& data) override;
    void onDrag(const sl::PointerEventData& data) override;
    void onPointerUp(const sl::PointerEventData& data) override;

protected:
    static const char* hubName();

private:
    // Both sticks, each within its own screen area.
    void mapSticks(glm::vec2 screenPoint);
};

// Deflection of a stick for a screen point, as described above; false (and `deflection` untouched) when the
// background has no usable rectangle yet.
bool stickDeflection(const sl::Image& background, glm::vec2 screenPoint, glm::vec3& deflection);
// Puts a stick's knob at the anchored position of a deflection on a background of the given size.
void placeKnob(sl::Image* knob, const sl::Image* background, const glm::vec3& deflection);

} // namespace game
