/*
 * Turns finger events on a UI image into a steering angle and feeds it to the car input. Start
 * hooks three handlers into the image's event trigger; press and drag events change the angle, and
 * a release lets the frame update bring it back to 0. The frame update also turns the image and
 * sends the steering value, so the handlers themselves never touch the input.
 */
#include "game/car/SteeringWheelScript.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/EventTrigger.h"
#include "game/car/VehicleStandardInput.h"

namespace game {

void SteeringWheelScript::onStart() {
    if (UI_Element) {
        sl::SceneObject& element = UI_Element->object();
        rectT = sl::Ref<sl::AnchoredRect>(element.findComponent<sl::AnchoredRect>());
        sl::EventTrigger* trigger = element.findComponent<sl::EventTrigger>();
        if (!trigger)
            trigger = &element.addComponent<sl::EventTrigger>();
        // The handlers are stored in the image's trigger, which may outlive this component, so
        // each one checks this reference before it uses the captured pointer.
        sl::Ref<sl::Component> self = ref();
        trigger->add(sl::PointerEventKind::PointerDown, [this, self](const sl::PointerEventData& e) {
            if (self)
                PressEvent(e);
        });
        trigger->add(sl::PointerEventKind::Drag, [this, self](const sl::PointerEventData& e) {
            if (self)
                DragEvent(e);
        });
        trigger->add(sl::PointerEventKind::PointerUp, [this, self](const sl::PointerEventData& e) {
            if (self)
                ReleaseEvent(e);
        });
    }
    findCentre();
    inp = sl::Ref<VehicleStandardInput>(runtime().scenes().findComponent<VehicleStandardInput>());
}

void SteeringWheelScript::findCentre() {
    sl::AnchoredRect* r = rectT.get();
    // Without a rectangle or a finished layout the previous centre is kept.
    if (!r || !r->refreshLayout())
        return;
    glm::vec2 c[4];
    r->screenCorners(c); // bottom-left, top-left, top-right, bottom-right
    centerPoint = glm::vec2(c[0].x + (c[2].x - c[0].x) / 2.0f, c[2].y - (c[2].y - c[0].y) / 2.0f);
}

float SteeringWheelScript::fingerAngle(glm::vec2 p) const {
    const glm::vec2 d = p - centerPoint;
    const float l = glm::length(d);
    // A finger exactly on the centre has no direction, and dividing by its length would fail.
    if (l < 1e-6f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(d.y / l, -1.0f, 1.0f)));
}

void SteeringWheelScript::PressEvent(const sl::PointerEventData& data) {
    findCentre(); // the screen may have changed size since the wheel started
    wheelBeingHeld = true;
    wheelPrevAngle = fingerAngle(data.position);
}

void SteeringWheelScript::DragEvent(const sl::PointerEventData& data) {
    const float a = fingerAngle(data.position);
    if (glm::distance(data.position, centerPoint) > 20.0f) {
        // Moving clockwise on the right from 45 to 60 degrees adds 15; clockwise on the left the
        // angle falls from 60 to 45, and subtracting -15 adds 15 too.
        const float d = a - wheelPrevAngle;
        if (data.position.x > centerPoint.x)
            wheelAngle += d;
        else
            wheelAngle -= d;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Stored even when the finger is too close to the centre to steer, so the wheel does not jump
    // when the finger moves out again.
    wheelPrevAngle = a;
}

void SteeringWheelScript::ReleaseEvent(const sl::PointerEventData& data) {
    // The release position counts as a last drag, so the final movement is not lost.
    DragEvent(data);
    wheelBeingHeld = false;
}

void SteeringWheelScript::onFrame() {
    if (!wheelBeingHeld && std::fabs(wheelAngle) > 1e-4f) {
        const float s = wheelReleasedSpeed * time().frameDelta;
        // A step larger than the remaining angle ends at 0 instead of swinging past it: at 200
        // degrees per second a 0.02 s frame covers 4 degrees, so 3 degrees left become 0.
        if (std::fabs(s) > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else
            wheelAngle -= s * (wheelAngle > 0.0f ? 1.0f : -1.0f);
    }
    // A positive angle about z turns counter-clockwise, hence the minus for a clockwise
    // wheelAngle.
    if (UI_Element)
        UI_Element->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
    if (VehicleStandardInput* i = inp.get())
        i->SetSteer(wheelAngle / maximumSteeringAngle);
}

void registerSteeringWheelScript(sl::TypeRegistry& r) {
    r.component<SteeringWheelScript>("SteeringWheelScript")
        .field("UI_Element", &SteeringWheelScript::UI_Element)
        .field("maximumSteeringAngle", &SteeringWheelScript::maximumSteeringAngle, "degrees")
        .field("wheelReleasedSpeed", &SteeringWheelScript::wheelReleasedSpeed, "degrees per second")
        .field("wheelAngle", &SteeringWheelScript::wheelAngle, "degrees");
}

} // namespace game
