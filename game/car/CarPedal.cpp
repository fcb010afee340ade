/*
 * Turns presses on on-screen controls into calls on the scene's VehicleStandardInput, and chooses
 * which groups of controls are active when the level starts. A press sends the control's value; a
 * lift, or a disable while still held, sends 0. All of these go through one dispatcher, which
 * picks the input call from the action.
 */
#include "game/car/CarPedal.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/car/VehicleStandardInput.h"
#include "game/core/GameKeys.h"

namespace game {

void CarPedal::onStart() { input_ = sl::Ref<VehicleStandardInput>(runtime().scenes().findComponent<VehicleStandardInput>()); }

void CarPedal::send(float v) {
    // An input missing at start is looked up again on each send; while there is none, the value is
    // dropped.
    if (!input_)
        input_ = sl::Ref<VehicleStandardInput>(runtime().scenes().findComponent<VehicleStandardInput>());
    VehicleStandardInput* in = input_.get();
    if (!in)
        return;
    switch (action) {
    case Action::Race: in->SetRace(v); break;
    case Action::Steer: in->SetSteer(v); break;
    case Action::Handbrake: in->SetHandbrake(v); break;
    case Action::Reset:
        // Letting go also arrives here, as 0, and must not reset the car a second time.
        if (v != 0.0f)
            in->ResetSelectedCar();
        break;
    }
}

void CarPedal::onPointerDown(const sl::PointerEventData&) {
    held_ = true;
    send(value);
}

void CarPedal::onPointerUp(const sl::PointerEventData&) {
    held_ = false;
    send(0.0f);
}

void CarPedal::onDisable() {
    if (held_) { // hidden under a finger (the scheme changed): let go
        held_ = false;
        send(0.0f);
    }
}

void CarControlsLayout::onStart() {
    const bool touch = runtime().input().touchScreen();
    const int scheme = runtime().store().getInt(keys::Controls);
    if (Pedals)
        Pedals->setActive(touch);
    // Schemes 0 and 1 both end up with the buttons, since just 2 and 3 are excluded.
    if (Buttonss)
        Buttonss->setActive(touch && scheme != 2 && scheme != 3);
    if (Steering)
        Steering->setActive(touch && scheme == 2);
}

void registerCarPedal(sl::TypeRegistry& r) {
    // These numbers must stay in step with the enumerators of CarPedal::Action.
    r.enumeration<CarPedal::Action>("CarPedal.Action", {{"Race", 0}, {"Steer", 1}, {"Handbrake", 2}, {"Reset", 3}});
    r.component<CarPedal>("CarPedal")
        .field("action", &CarPedal::action, "Race, Steer, Handbrake or Reset")
        .field("value", &CarPedal::value, "sent while held");
    r.component<CarControlsLayout>("CarControlsLayout")
        .field("Buttonss", &CarControlsLayout::Buttonss)
        .field("Steering", &CarControlsLayout::Steering)
        .field("Pedals", &CarControlsLayout::Pedals);
}

} // namespace game
