#pragma once
// Small components of the Demo scene, which shows the engine's pieces together (they are not part of the game).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace app {

// Plays a clip once on its object's audio source each time a key goes down.
class KeySound : public sl::Component {
public:
    int key = ' ';          // engine key code (Space by default)
    std::string clip;       // clip name, e.g. "sounds/button_click"
    float volume = 1.0f;    // 0 ... 1

    void onFrame() override;
};

// Turns its object about its own y axis (a showcase turntable).
class DemoSpin : public sl::Component {
public:
    float degreesPerSecond = 30.0f;

    void onFrame() override;
};

// Starts a ride: stores the vehicle number and loads the scene, on a key or from a button ("Ride").
class RideLauncher : public sl::Component {
public:
    int key = 13;                 // engine key code (Return by default)
    int vehicle = 5;              // vehicle number stored under "SelectedCar" (5 ... 7 are the motorbikes)
    std::string scene = "Level1"; // scene to load

    void onFrame() override;
    void Ride();
};

void registerDemoTypes(sl::TypeRegistry& registry);

} // namespace app
