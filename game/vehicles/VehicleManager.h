#pragma once
// The level's vehicle router: when created it activates the vehicle stored under "SelectedCar" and publishes
// it for every other level component; when started it shows the control set of the vehicle's kind and
// switches on the one input component that fits (car input, motorbike hub or bicycle hub on "gameScenario").
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameKeys.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleManager : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> Cars; // vehicle n at index n - 1, all inactive in the scene
    sl::Ref<sl::SceneObject> CarControls;       // on-screen control set for cars
    sl::Ref<sl::SceneObject> BikeControls;      // ... for motorbikes
    sl::Ref<sl::SceneObject> CycleControls;     // ... for bicycles
    int currentcar = 0;                         // vehicle number read when the router starts

    // The active vehicle; valid from the moment the router is created.
    static sl::Ref<sl::SceneObject> SelectedCar;
    // Index of the active vehicle in Cars (number - 1).
    static int defaultVehicle;
    // The vehicle driven when "SelectedCar" names none of this level's (a fresh install reads 0): car 1,
    // the vehicle a new player owns.
    static constexpr int kFallbackVehicle = 1;

    void onCreate() override;
    void onStart() override;

    void CycleControlsEnable();
    void BikeControlsEnable();
    void CarControlsEnable();
};

// Shows one control set and hides the other two (missing sets are skipped).
void showControlSet(const sl::Ref<sl::SceneObject>& shown, const sl::Ref<sl::SceneObject>& hiddenA,
                    const sl::Ref<sl::SceneObject>& hiddenB);
// Enables the input component of one kind on `inputs` and disables the other two.
void enableInputFor(sl::SceneObject* inputs, VehicleKind kind);

void registerVehicleManager(sl::TypeRegistry& registry);

} // namespace game
