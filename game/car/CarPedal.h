#pragma once
// An on-screen car control held by a finger: while pressed it sends its value to the car input (the
// accelerator SetRace(1), reverse SetRace(-1), a steering button SetSteer(±1), the brake SetHandbrake(1)), and 0
// when the finger lifts. The reset button puts the car back at the reset point once per press.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleStandardInput;

class CarPedal : public sl::Component, public sl::PointerHandler {
public:
    enum class Action { Race = 0, Steer = 1, Handbrake = 2, Reset = 3 };
    Action action = Action::Race;
    float value = 1.0f; // sent while held

    bool held() const { return held_; }
    void onStart() override;
    void onDisable() override;
    void onPointerDown(const sl::PointerEventData& data) override;
    void onPointerUp(const sl::PointerEventData& data) override;

private:
    void send(float v);
    sl::Ref<VehicleStandardInput> input_;
    bool held_ = false;
};

// Shows the car's on-screen controls that fit the device and the chosen scheme ("Controls": 1 or none the
// steering buttons, 2 the steering wheel, 3 neither: tilt) when the level starts; the pedals show on every
// touch screen. Without a touch screen the keyboard drives and nothing shows.
class CarControlsLayout : public sl::Component {
public:
    sl::Ref<sl::SceneObject> Buttonss;
    sl::Ref<sl::SceneObject> Steering;
    sl::Ref<sl::SceneObject> Pedals;

    void onStart() override;
};

void registerCarPedal(sl::TypeRegistry& registry);

} // namespace game
