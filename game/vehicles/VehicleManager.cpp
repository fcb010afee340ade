/*
 * Routes a level to one vehicle in two steps. Creation resolves the stored number against the
 * level's list, activates that vehicle and fills the two statics. Start reads the number again,
 * maps it to a kind and switches the on-screen control set and the input components to match. Both
 * steps resolve the number through drivenVehicle when the level has vehicles, so the vehicle shown
 * and its controls agree even on the fallback. showControlSet and enableInputFor are free
 * functions that inputHandlerScript calls too.
 */
#include "game/vehicles/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/car/VehicleStandardInput.h"
#include "game/core/GameKeys.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"

namespace game {

sl::Ref<sl::SceneObject> VehicleManager::SelectedCar;
int VehicleManager::defaultVehicle = 0;

namespace {
// The vehicle number a level drives for the stored number: itself when the level has it, else the fallback
// (or vehicle 1 when the level is too small for the fallback).
int drivenVehicle(int stored, int count) {
    // In a level of 10 vehicles a stored 4 stays 4, while 0 and 11 fall through to the fallback.
    if (stored >= 1 && stored <= count)
        return stored;
    // An empty list ends here as well: 1 <= 0 fails and the result is still 1, so a caller must
    // check for an empty list before it indexes with this number.
    return VehicleManager::kFallbackVehicle <= count ? VehicleManager::kFallbackVehicle : 1;
}
} // namespace

void VehicleManager::onCreate() {
    const int stored = runtime().store().getInt(keys::SelectedCar);
    const int n = drivenVehicle(stored, static_cast<int>(Cars.size()));
    if (n != stored)
        // A fresh install can enter a level before the shop ever stored a vehicle (it reads 0).
        SL_LOG_WARN("game", "SelectedCar " << stored << " is not a vehicle of this level (1 ... " << Cars.size()
                                           << "); driving vehicle " << n << " instead");
    // With an empty list this becomes 0 although there is no entry 0, so test SelectedCar to learn
    // whether a vehicle exists.
    defaultVehicle = n - 1;
    // Assigned for an empty list too, which clears a vehicle left in the static by an earlier
    // level. It is set before the activation below, so code that runs because of setActive already
    // sees it.
    SelectedCar = Cars.empty() ? sl::Ref<sl::SceneObject>() : Cars[static_cast<size_t>(n - 1)];
    if (SelectedCar)
        SelectedCar->setActive(true);
}

void VehicleManager::onStart() {
    // Keeps the raw stored number, even when the fallback is driven. With an empty list there is
    // no vehicle to agree with, so this raw number also decides the kind.
    currentcar = runtime().store().getInt(keys::SelectedCar);
    SL_LOG_INFO("game", "SELCted CAR" << currentcar);
    // The fallback vehicle gets its own controls, so a fresh install rides what it sees.
    const int driven = Cars.empty() ? currentcar : drivenVehicle(currentcar, static_cast<int>(Cars.size()));
    const VehicleKind kind = vehicleKind(driven);
    switch (kind) {
    case VehicleKind::Car: CarControlsEnable(); break;
    case VehicleKind::Motorbike: BikeControlsEnable(); break;
    case VehicleKind::Bicycle: CycleControlsEnable(); break;
    case VehicleKind::None: return; // the scene's control sets and inputs stay as they are
    }
    enableInputFor(runtime().scenes().find("gameScenario"), kind);
    SL_LOG_INFO("game", "vehicle " << driven << " routed: \"" << (SelectedCar ? SelectedCar->name() : "none")
                                   << "\" with the "
                                   << (kind == VehicleKind::Car ? "car" : kind == VehicleKind::Motorbike ? "motorbike" : "bicycle")
                                   << " controls");
}

void VehicleManager::CycleControlsEnable() { showControlSet(CycleControls, BikeControls, CarControls); }
void VehicleManager::BikeControlsEnable() { showControlSet(BikeControls, CycleControls, CarControls); }
void VehicleManager::CarControlsEnable() { showControlSet(CarControls, CycleControls, BikeControls); }

void showControlSet(const sl::Ref<sl::SceneObject>& shown, const sl::Ref<sl::SceneObject>& hiddenA,
                    const sl::Ref<sl::SceneObject>& hiddenB) {
    // The hiding comes after the showing, so an object assigned to two of the slots ends up
    // inactive.
    if (shown)
        shown->setActive(true);
    if (hiddenA)
        hiddenA->setActive(false);
    if (hiddenB)
        hiddenB->setActive(false);
}

void enableInputFor(sl::SceneObject* inputs, VehicleKind kind) {
    if (!inputs || kind == VehicleKind::None)
        return;
    // All three lookups run whatever the kind is, so an input that was enabled in the scene is
    // switched off when it does not match. A component that is absent is passed over.
    if (auto* car = inputs->findComponent<VehicleStandardInput>())
        car->setEnabled(kind == VehicleKind::Car);
    if (auto* cycle = inputs->findComponent<controlHub>())
        cycle->setEnabled(kind == VehicleKind::Bicycle);
    if (auto* bike = inputs->findComponent<MotorBikeControl>())
        bike->setEnabled(kind == VehicleKind::Motorbike);
}

void registerVehicleManager(sl::TypeRegistry& r) {
    r.component<VehicleManager>("VehicleManager")
        .field("Cars", &VehicleManager::Cars)
        .field("CarControls", &VehicleManager::CarControls)
        .field("BikeControls", &VehicleManager::BikeControls)
        .field("CycleControls", &VehicleManager::CycleControls)
        .field("currentcar", &VehicleManager::currentcar, "vehicle number")
        .method("CycleControlsEnable", &VehicleManager::CycleControlsEnable)
        .method("BikeControlsEnable", &VehicleManager::BikeControlsEnable)
        .method("CarControlsEnable", &VehicleManager::CarControlsEnable);
}

} // namespace game
