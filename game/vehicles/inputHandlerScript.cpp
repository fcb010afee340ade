/*
 * On start, turns the stored vehicle number into a kind with inputHandlerKind and applies it
 * through showControlSet and enableInputFor, the helpers it shares with VehicleManager. It has no
 * vehicle list and no fallback, so a number that maps to None leaves the control sets and inputs
 * as the scene set them.
 */
#include "game/vehicles/inputHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

void inputHandlerScript::onStart() {
    currentcar = runtime().store().getInt(keys::SelectedCar);
    SL_LOG_INFO("game", "SELCted CAR" << currentcar);
    const VehicleKind kind = inputHandlerKind(currentcar);
    switch (kind) {
    case VehicleKind::Car: CarControlsEnable(); break;
    case VehicleKind::Motorbike: BikeControlsEnable(); break;
    case VehicleKind::Bicycle: CycleControlsEnable(); break;
    case VehicleKind::None: return;
    }
    // Passes its own object instead of finding one by name, so the input components have to be
    // reachable from the object that carries this router.
    enableInputFor(&object(), kind);
}

void inputHandlerScript::CycleControlsEnable() { showControlSet(CycleControls, BikeControls, CarControls); }
void inputHandlerScript::BikeControlsEnable() { showControlSet(BikeControls, CycleControls, CarControls); }
void inputHandlerScript::CarControlsEnable() { showControlSet(CarControls, CycleControls, BikeControls); }

void registerInputHandlerScript(sl::TypeRegistry& r) {
    r.component<inputHandlerScript>("inputHandlerScript")
        .field("CarControls", &inputHandlerScript::CarControls)
        .field("BikeControls", &inputHandlerScript::BikeControls)
        .field("CycleControls", &inputHandlerScript::CycleControls)
        .field("currentcar", &inputHandlerScript::currentcar, "vehicle number")
        .method("CycleControlsEnable", &inputHandlerScript::CycleControlsEnable)
        .method("BikeControlsEnable", &inputHandlerScript::BikeControlsEnable)
        .method("CarControlsEnable", &inputHandlerScript::CarControlsEnable);
}

} // namespace game
