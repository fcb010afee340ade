/*
 * Sets up a free-mode level from layouts that are already children of this object. onStart hides
 * all of them, shows the one for the stored level number, and then uses the shared functions to
 * place the vehicle and add spinners. The point index is this class's own, but the reset point is
 * the one in LevelsHandlerScript, so LevelFloor works the same in both modes.
 */
#include "game/play/LevelsHandlerScript1.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/play/LevelsHandlerScript.h"

namespace game {

int LevelsHandlerScript1::point = 0;

void LevelsHandlerScript1::onStart() {
    currentLevel = runtime().store().getInt(keys::Current_FreeMode);
    sl::Transform& own = transform();
    // Copy the list first: deactivating may run hooks that touch the hierarchy.
    const std::vector<sl::Transform*> layouts = own.children();
    for (sl::Transform* child : layouts)
        child->object().setActive(false);
    const int index = currentLevel - 1;
    const int starts = CarsPositions ? CarsPositions->transform().childCount() : 0;
    // The level needs both a layout and a start point. With 10 layouts and 8 start points, level 9
    // gives index 8, which is not below 8, so everything stays hidden.
    if (index >= 0 && index < static_cast<int>(layouts.size()) && index < starts) {
        layouts[static_cast<size_t>(index)]->object().setActive(true);
        placeSelectedVehicle(*CarsPositions->transform().child(index));
        SL_LOG_INFO("game", "free mode level " << currentLevel << ": layout \""
                                               << layouts[static_cast<size_t>(index)]->object().name()
                                               << "\"");
    } else {
        // No layout for this number: nothing to reset to either, rather than a point of another level.
        LevelsHandlerScript::lastCheckPointPosition.reset();
        SL_LOG_WARN("game", "free mode level " << currentLevel << " has no layout (1 ... "
                                               << std::min<int>(static_cast<int>(layouts.size()), starts)
                                               << "); every layout stays hidden");
    }
    addSpinners(scene(), nameToAdd, goList);
    point = 0;
}

void LevelsHandlerScript1::EnableNextPoint() {
    // The layout is looked up again from the level number, so level 4 uses child 3. Below level 1
    // the null layout makes enableLayoutPoint return without touching the reset point.
    enableLayoutPoint(currentLevel >= 1 ? object().child(currentLevel - 1) : nullptr, point);
}

void registerLevelsHandlerScript1(sl::TypeRegistry& r) {
    r.component<LevelsHandlerScript1>("LevelsHandlerScript1")
        .field("CarsPositions", &LevelsHandlerScript1::CarsPositions)
        .field("currentLevel", &LevelsHandlerScript1::currentLevel, "level number")
        .field("goList", &LevelsHandlerScript1::goList)
        .field("nameToAdd", &LevelsHandlerScript1::nameToAdd)
        .method("EnableNextPoint", &LevelsHandlerScript1::EnableNextPoint);
}

} // namespace game
