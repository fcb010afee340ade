#pragma once
// The on-screen steering wheel: a UI image the player turns with a finger. It follows the finger's angle about
// the wheel's centre within ±maximumSteeringAngle, springs back to the middle when released, turns the image and
// hands the car input the normalised angle (wheelAngle / maximumSteeringAngle) every frame.
//
// Finger angle a(p) = the unsigned angle (0 ... 180 degrees) between the screen's up (0, 1) and p - centre.
// A drag more than 20 pixels from the centre turns the wheel by a - (the last a), added on the right half and
// subtracted on the left, so turning the finger clockwise turns the wheel clockwise on both halves; closer in,
// the wheel stays (a finger through the middle does not flip it). Released, the wheel returns to 0 at
// wheelReleasedSpeed degrees per second of game time (so it waits while paused).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace sl {
class AnchoredRect;
class TypeRegistry;
} // namespace sl

namespace game {

class VehicleStandardInput;

class SteeringWheelScript : public sl::Component {
public:
    sl::Ref<sl::Graphic> UI_Element;      // the steering wheel image
    sl::Ref<sl::AnchoredRect> rectT;      // its rectangle, found at start
    glm::vec2 centerPoint{0.0f};          // the wheel's centre, screen pixels
    float maximumSteeringAngle = 200.0f;  // degrees either way
    float wheelReleasedSpeed = 200.0f;    // degrees per second back to the middle
    float wheelAngle = 0.0f;              // degrees, positive clockwise on screen
    float wheelPrevAngle = 0.0f;          // finger angle at the last event, degrees
    bool wheelBeingHeld = false;
    sl::Ref<VehicleStandardInput> inp;    // the car input it feeds, found at start

    void onStart() override;
    void onFrame() override;

    float GetAngle() const { return wheelAngle; }
    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    void PressEvent(const sl::PointerEventData& data);
    void DragEvent(const sl::PointerEventData& data);
    void ReleaseEvent(const sl::PointerEventData& data);

private:
    void findCentre();
    float fingerAngle(glm::vec2 p) const;
};

void registerSteeringWheelScript(sl::TypeRegistry& registry);

} // namespace game
