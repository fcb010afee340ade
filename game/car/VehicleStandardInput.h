#pragma once
// The car's input: turns the player's controls into the car controller's four inputs every physics step. It
// sits on "gameScenario", where the vehicle router enables it only when the selected vehicle is a car.
//
// Sources. On-screen controls call SetSteer (-1 left ... 1 right), SetRace (1 accelerate ... -1 reverse, 0
// released) and SetHandbrake (0 ... 1). With "Controls" = 3 the steering comes from the device's tilt (the x
// of its acceleration, in g) instead. Where the player has a keyboard (no touch screen) the axes "Horizontal",
// "Vertical" and "Jump" drive instead, with the tilt added to the steering in the tilt scheme (T and the
// arrows tilt on the desktop); R resets the car to the level's reset point.
//
// One accelerator/reverse value (continuousForwardAndReverse), with v the car's forward speed (m/s):
//     v > 0.1:                       throttle = forward, brake = reverse  (rolling forward: reverse brakes)
//     else reverse > 0.1:            throttle = -reverse, brake = 0       (reverse drives backwards)
//     else forward > 0.1, v < -0.1:  throttle = 0, brake = forward        (rolling backwards: accelerator brakes)
//     else forward > 0.1:            throttle = forward, brake = 0
//     else                           throttle = 0, brake = 0              (coasting)
// Without it: a held Control key reverses (throttle = -reverse), otherwise reverse is the brake.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleController;

class VehicleStandardInput : public sl::Component {
public:
    sl::Ref<VehicleController> target;
    bool continuousForwardAndReverse = true;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string handbrakeAxis = "Jump";
    float myRace = 0.0f;  // -1 ... 1 from the on-screen pedals
    float mySteer = 0.0f; // -1 ... 1 from the on-screen controls or the tilt
    float myBrake = 0.0f; // 0 ... 1, the brake button
    float steerInput = 0.0f;
    float forwardInput = 0.0f;
    float reverseInput = 0.0f;
    float handbrakeInput = 0.0f;

    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

    void SetSteer(float steer) { mySteer = steer; }
    void SetRace(float race) { myRace = race; }
    void SetHandbrake(float brak) { myBrake = brak; }
    void ResetCAr();
    // Puts the selected car back at the level's reset point (the on-screen RESET button and the R key).
    void ResetSelectedCar();

    // Whether the keyboard axes drive (a player without a touch screen); tests may force either.
    bool readsKeyboard() const;
};

void registerVehicleStandardInput(sl::TypeRegistry& registry);

} // namespace game
