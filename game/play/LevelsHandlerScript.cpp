/*
 * Sets up a challenge level and holds the steps that free mode shares with it. onStart turns the
 * stored level number into an index, spawns that layout, places the vehicle and adds the spinners;
 * later calls to EnableNextPoint switch on the layout's children by the static point index. The
 * reset point is static too: placeSelectedVehicle and enableLayoutPoint write it, and LevelFloor
 * reads it when the vehicle falls.
 */
#include "game/play/LevelsHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

int LevelsHandlerScript::point = 0;
// One reset point serves both modes, since LevelsHandlerScript1 writes this same static through
// the shared functions.
sl::Ref<sl::Transform> LevelsHandlerScript::lastCheckPointPosition;

void placeSelectedVehicle(sl::Transform& start) {
    if (sl::SceneObject* vehicle = VehicleManager::SelectedCar.get()) {
        vehicle->transform().setPosition(start.position());
        vehicle->transform().setRotation(start.rotation());
        if (auto* body = vehicle->findComponent<sl::RigidBody>()) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
    }
    // Set even when no vehicle is selected, so a reset point exists either way.
    LevelsHandlerScript::lastCheckPointPosition = sl::Ref<sl::Transform>(&start);
}

void addSpinners(sl::Scene& scene, const std::string& name, std::vector<sl::Ref<sl::SceneObject>>& found) {
    found.clear();
    // Collect first: adding components must not disturb the walk over the scene's objects.
    for (const auto& o : scene.objects())
        if (!o->destroyed() && o->activeInHierarchy() && o->name() == name)
            found.push_back(o->ref());
    for (const auto& o : found)
        o->addComponent(sl::TypeRegistry::global().create("VehicleRotationScript1"));
    SL_LOG_INFO("game", "spinners on \"" << name << "\": " << found.size());
}

void enableLayoutPoint(sl::SceneObject* layout, int point) {
    if (!layout)
        return;
    // With point = 2, child 2 is switched on and child 1 becomes the reset point; with point = 0
    // the start point stays the reset point. If there is no child at point, the one before it is
    // still published.
    if (sl::SceneObject* c = layout->child(point))
        c->setActive(true);
    if (point > 0)
        if (sl::SceneObject* previous = layout->child(point - 1))
            LevelsHandlerScript::lastCheckPointPosition = sl::Ref<sl::Transform>(&previous->transform());
    SL_LOG_INFO("game", "NEXT" << point);
}

void LevelsHandlerScript::onStart() {
    currentLevel = runtime().store().getInt(keys::C_Level);
    const int index = currentLevel - 1;
    const int starts = CarsPositions ? CarsPositions->transform().childCount() : 0;
    // These checks guard both lookups by index below. Level 3 gives index 2, so Levels and
    // CarsPositions each need at least three entries; level 0 gives index -1 and is refused.
    if (index < 0 || index >= static_cast<int>(Levels.size()) || index >= starts) {
        // Level selection always stores 1 ... 15; anything else (a hand-edited store) plays no layout.
        SL_LOG_ERROR("game", object().path() << ": LevelsHandlerScript: C_Level " << currentLevel
                                             << " has no layout (Levels holds " << Levels.size()
                                             << ", CarsPositions " << starts << " start points)");
    } else {
        auto layout = sl::Template::load(Levels[static_cast<size_t>(index)]);
        if (!layout) {
            SL_LOG_ERROR("game", object().path() << ": LevelsHandlerScript: field 'Levels' entry " << index
                                                 << ": " << layout.error());
        } else {
            levelObj = sl::Ref<sl::SceneObject>(
                sl::spawn(**layout, scene(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
            SL_LOG_INFO("game", "level " << currentLevel << ": layout \""
                                         << Levels[static_cast<size_t>(index)] << "\"");
        }
        // Runs even if the layout failed to load, so the vehicle still gets its start pose and a
        // reset point.
        placeSelectedVehicle(*CarsPositions->transform().child(index));
    }
    addSpinners(scene(), nameToAdd, goList);
    // The index is static and outlives the component, so each start has to rewind it.
    point = 0;
}

void LevelsHandlerScript::EnableNextPoint() {
    enableLayoutPoint(levelObj.get(), point);
}

void registerLevelsHandlerScript(sl::TypeRegistry& r) {
    r.component<LevelsHandlerScript>("LevelsHandlerScript")
        .field("CarsPositions", &LevelsHandlerScript::CarsPositions)
        .field("Levels", &LevelsHandlerScript::Levels, "layout template paths")
        .field("levelObj", &LevelsHandlerScript::levelObj)
        .field("currentLevel", &LevelsHandlerScript::currentLevel, "level number")
        .field("goList", &LevelsHandlerScript::goList)
        .field("nameToAdd", &LevelsHandlerScript::nameToAdd)
        .method("EnableNextPoint", &LevelsHandlerScript::EnableNextPoint);
}

} // namespace game
