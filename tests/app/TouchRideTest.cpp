// On a touch screen the level shows the on-screen controls, and a finger on the right stick rides the bike.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/vehicles/VehicleManager.h"

namespace {

struct Level {
    explicit Level(bool touch, int vehicle = 5) {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(runtime);
        runtime.input().setTouchScreen(touch);
        runtime.store().setInt("SelectedCar", vehicle);
        runtime.store().setInt("C_Level", 1);
        EXPECT_TRUE(sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json").ok());
        EXPECT_TRUE(runtime.scenes().loadSceneNow("Level1").ok());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.frame(1.0f / 60.0f);
    }
    sl::Runtime runtime;
};

TEST(TouchRide, TheDeviceChoosesKeyboardOrTouchControls) {
    for (bool touch : {false, true}) {
        Level level(touch);
        EXPECT_EQ(level.runtime.scenes().find("Controls/BikeControls/Touch") != nullptr, touch);
        EXPECT_EQ(level.runtime.scenes().find("Controls/BikeControls/Keyboard") != nullptr, !touch);
        EXPECT_EQ(level.runtime.scenes().find("Controls/CycleControls"), nullptr); // not a bicycle
    }
}

TEST(TouchRide, AFingerOnTheRightStickDrivesTheMotorbike) {
    Level level(true);
    // Close the objective dialog as a player would, then settle on the suspension.
    level.runtime.scenes().find("Dialogs/Objective/ObjectiveDialog/Window/OkButton")->findComponent<sl::Button>()->click();
    level.frames(30);
    auto* hub = level.runtime.scenes().find("gameScenario")->findComponent<game::MotorBikeControl>();
    ASSERT_NE(hub, nullptr);
    const float startZ = game::VehicleManager::SelectedCar->transform().position().z;

    // The right stick's ring spans x 950 ... 1240 and y 28 ... 318 on a 1280 x 720 screen.
    sl::Input& in = level.runtime.input();
    in.pointerDown(0, {1095, 173});
    level.frames(1);
    in.pointerMove(0, {1095, 300}); // pushed forward
    level.frames(1);
    EXPECT_GT(hub->Vertical, 0.5f);
    EXPECT_NEAR(hub->Horizontal, 0.0f, 0.05f);
    level.frames(120);
    EXPECT_GT(game::VehicleManager::SelectedCar->transform().position().z, startZ + 2.0f);

    in.pointerUp(0, {1095, 300}); // lifting the finger ends the throttle
    level.frames(2);
    EXPECT_EQ(hub->Vertical, 0.0f);

    // The ESP button flips the assist and survives the release.
    in.pointerDown(1, {228, 232}); // inside "Button_E" (x 172 ... 284, y 176 ... 288)
    level.frames(1);
    in.pointerUp(1, {228, 232});
    level.frames(2);
    EXPECT_TRUE(hub->ESPMode);
}

TEST(TouchRide, AFingerOnTheRightStickPedalsTheBicycle) {
    Level level(true, 8);
    level.runtime.scenes().find("Dialogs/Objective/ObjectiveDialog/Window/OkButton")->findComponent<sl::Button>()->click();
    level.frames(30);
    auto* hub = level.runtime.scenes().find("gameScenario")->findComponent<game::controlHub>();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(level.runtime.scenes().find("Controls/CycleControls/Touch"), nullptr);
    const float startZ = game::VehicleManager::SelectedCar->transform().position().z;
    sl::Input& in = level.runtime.input();
    in.pointerDown(0, {1095, 173});
    level.frames(1);
    in.pointerMove(0, {1095, 300});
    level.frames(180);
    EXPECT_GT(hub->Vertical, 0.5f);
    EXPECT_GT(game::VehicleManager::SelectedCar->transform().position().z, startZ + 1.5f);
    in.pointerUp(0, {1095, 300});
    level.frames(2);
    EXPECT_EQ(hub->Vertical, 0.0f);
}

} // namespace
