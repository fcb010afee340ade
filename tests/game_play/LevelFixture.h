/*
 * Builds a playable level from a JSON string and runs it in fixed frames, so a test can press
 * buttons and read results without asset files. A Level first registers the engine's component
 * types, then seeds the settings store, then loads the scene made by levelScene; the game's
 * components read those stored keys as the scene starts, so a key written later needs a reload to
 * affect the start. After that a test advances time with frames or seconds and looks objects up by
 * path. Much of the game's state is static, so it describes the level loaded last.
 */
#pragma once
// A small level scene for the level-play tests: the publisher bridge, the vehicle router with one vehicle
// (rigid body, box, the three vehicle-side level components, children 0-4), the level controller with its HUD
// texts, dialogs and banners, the fill bar, the main camera and the winner effect. Tests add their own
// objects (triggers, hurdles, layout components) through `extra`.
#include <string>

#include "GameFixture.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiTypes.h"
#include "game/play/GamePlayScript.h"
#include "game/vehicles/VehicleManager.h"

namespace sltest {

// Both strings are pasted into the JSON as they are, and the commas around them are added here
// only when they are not empty. Callers therefore pass complete objects or fields with no leading
// or trailing comma. The extra objects land before gameScenario, which puts a layout's components
// ahead of the controller in scene order.
inline std::string levelScene(const std::string& extra = {}, const std::string& controllerFields = {},
                              bool bridgeTest = true) {
    return std::string(R"({"objects": [
      {"name": "Publisher", "components": [{"type": "Constant", "fields": {"isTest": )") +
           (bridgeTest ? "true" : "false") + R"(}}]},
      )" + extra +
           (extra.empty() ? "" : ",") + R"(
      {"name": "gameScenario", "components": [
        {"type": "VehicleManager", "fields": {"Cars": ["Vehicles/Bike"]}},
        {"type": "GamePlayScript", "fields": {
          "Controls": "Controls", "TimeText": "HUD/TimerPanel/TimeText", "levelText": "HUD/Title",
          "PauseDialouge": "PauseMenu", "RateDialouge": "CompleteDialog/RatePrompt",
          "CompleteDialog": "CompleteDialog", "FailDialog": "FailDialog",
          "completeImg": "HUD/CompleteBanner", "failedImg": "HUD/FailBanner",
          "CashText": "CompleteDialog/Cash")" +
           (controllerFields.empty() ? "" : ", " + controllerFields) + R"(}}]},
      {"name": "Controls"},
      {"name": "HUD", "children": [
        {"name": "TimerPanel", "children": [{"name": "TimeText", "components": [{"type": "Text"}]}]},
        {"name": "Title", "components": [{"type": "Text", "fields": {"text": "scene title"}}]},
        {"name": "CompleteBanner", "components": [{"type": "Text", "enabled": false}]},
        {"name": "FailBanner", "components": [{"type": "Text", "enabled": false}]}]},
      {"name": "PauseMenu", "active": false},
      {"name": "CompleteDialog", "active": false, "children": [
        {"name": "RatePrompt"}, {"name": "Cash", "components": [{"type": "Text"}]}]},
      {"name": "FailDialog", "active": false},
      {"name": "FillBar", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]},
      {"name": "MainCamera"},
      {"name": "WinnerAudioEffect"},
      {"name": "Vehicles", "children": [
        {"name": "Bike", "active": false, "components": [
          {"type": "RigidBody", "fields": {"mass": 200, "useGravity": false}},
          {"type": "BoxCollider", "fields": {"size": [0.6, 1.0, 2.0]}},
          {"type": "CheckPointsScript"}, {"type": "FinalPositionScript"}, {"type": "pointScript"}],
         "children": [{"name": "CameraTarget"}, {"name": "FixedView"}, {"name": "FinishView", "active": false},
                      {"name": "HurdleHit", "active": false}, {"name": "FinishEffect", "active": false}]}]}
    ]})";
}

// The engine's own component types (physics, audio, drawing, UI) beside the game's.
inline void registerEngineTypesOnce() {
    // The initialiser of a function-local static runs once per process, so later levels skip the
    // registration into the shared global registry.
    static bool done = [] {
        sl::TypeRegistry& r = sl::TypeRegistry::global();
        sl::registerPhysicsTypes(r);
        sl::registerAudioTypes(r);
        sl::registerRenderTypes(r);
        sl::registerUiTypes(r);
        return true;
    }();
    (void)done;
}

// A running level: the store seeded before the load, frames of 1/60 s.
struct Level {
    explicit Level(int level = 1, const std::string& extra = {}, const std::string& controllerFields = {},
                   bool bridgeTest = true, int unlocked = 1, int mode = 0) {
        // The types must be known before the load, because the scene text names them.
        registerEngineTypesOnce();
        rt().store().setInt("SelectedCar", 1);
        rt().store().setInt("C_Level", level);
        rt().store().setInt("T_Levels", unlocked);
        rt().store().setInt("ModeSelection", mode);
        rt().store().setString("lang", "en");
        // A failed load is only recorded here; tests assert ok before they dereference objects.
        ok = g.load("Level1", levelScene(extra, controllerFields, bridgeTest)).ok();
    }
    sl::Runtime& rt() { return g.runtime; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            g.runtime.frame(1.0f / 60.0f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 1.1 s gives 66 frames and 0.9 s
    // gives 54.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    sl::SceneObject* find(const char* path) { return g.runtime.scenes().find(path); }
    // The lookup passes over inactive objects, so a null result means hidden as well as absent.
    bool shown(const char* path) { return find(path) != nullptr; }
    // Dereferences the lookup, so the scene must have loaded.
    game::GamePlayScript& controller() { return *game::GamePlayScript::find(); }
    sl::SceneObject& vehicle() { return *game::VehicleManager::SelectedCar; }

    GameRuntime g;
    bool ok = false;
};

} // namespace sltest
