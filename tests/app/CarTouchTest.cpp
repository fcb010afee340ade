// A car in Level1 on a touch screen: the pedals drive, the steering follows the scheme chosen under "Controls"
// (arrow buttons, the steering wheel, tilt), and without a touch screen no on-screen control shows.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/car/SteeringWheelScript.h"
#include "game/play/ObjectiveScript.h"
#include "game/car/VehicleController.h"
#include "game/vehicles/VehicleManager.h"

namespace {

struct CarLevel {
    CarLevel(bool touch, int scheme) {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(runtime);
        runtime.input().setTouchScreen(touch);
        runtime.input().setScreenSize(1280, 720);
        runtime.store().setInt("SelectedCar", 1);
        runtime.store().setInt("C_Level", 1);
        runtime.store().setInt("Controls", scheme);
        EXPECT_TRUE(sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json").ok());
        EXPECT_TRUE(runtime.scenes().loadSceneNow("Level1").ok());
        // The objective dialog holds the level at its start; its button lets it go.
        if (auto* objective = runtime.scenes().findComponent<game::ObjectiveScript>())
            objective->OKClicked();
        frames(30);
        car = game::VehicleManager::SelectedCar->findComponent<game::VehicleController>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.frame(1.0f / 60.0f);
    }
    bool shown(const char* path) {
        sl::SceneObject* o = runtime.scenes().find(path);
        return o && o->activeInHierarchy();
    }
    sl::Runtime runtime;
    game::VehicleController* car = nullptr;
};

// Screen points of the controls on a 1280 x 720 screen (tools/levels/car_controls.py).
const glm::vec2 kGas{1174, 134}, kRight{289, 115}, kWheel{186, 180};

TEST(CarTouch, ControlsShowByDeviceAndScheme) {
    struct Case {
        bool touch;
        int scheme;
        bool pedals, buttons, wheel;
    } cases[] = {{false, 1, false, false, false}, {true, 0, true, true, false}, {true, 1, true, true, false},
                 {true, 2, true, false, true}, {true, 3, true, false, false}};
    for (const Case& c : cases) {
        CarLevel level(c.touch, c.scheme);
        EXPECT_EQ(level.shown("Controls/CarControls/Pedals"), c.pedals) << c.touch << " " << c.scheme;
        EXPECT_EQ(level.shown("Controls/CarControls/Buttonss"), c.buttons) << c.touch << " " << c.scheme;
        EXPECT_EQ(level.shown("Controls/CarControls/Steering"), c.wheel) << c.touch << " " << c.scheme;
    }
}

TEST(CarTouch, ThePedalDrivesAndTheArrowSteers) {
    CarLevel level(true, 1);
    ASSERT_NE(level.car, nullptr);
    const glm::vec3 start = level.car->transform().position();
    sl::Input& in = level.runtime.input();
    in.pointerDown(0, kGas);
    level.frames(90);
    EXPECT_GT(level.car->throttleInput, 0.9f);
    EXPECT_GT(glm::distance(level.car->transform().position(), start), 3.0f);
    // The level's surfaces reach the car although the router switched it on before they were created.
    ASSERT_NE(level.car->wheelData()[0].groundMaterial, nullptr);
    EXPECT_EQ(level.car->wheelData()[0].groundMaterial->physicMaterial, "road");
    const float heading = level.car->transform().eulerAngles().y;
    in.pointerDown(1, kRight);
    level.frames(30);
    EXPECT_EQ(level.car->steerInput, 1.0f);
    EXPECT_GT(sl::wrapDegrees360(level.car->transform().eulerAngles().y - heading), 5.0f);
    EXPECT_LT(sl::wrapDegrees360(level.car->transform().eulerAngles().y - heading), 180.0f) << "turned right";
    in.pointerUp(1, kRight);
    in.pointerUp(0, kGas);
    level.frames(2);
    EXPECT_EQ(level.car->steerInput, 0.0f);
    EXPECT_EQ(level.car->throttleInput, 0.0f);
}

TEST(CarTouch, TheSteeringWheelTurnsWithTheFingerAndSpringsBack) {
    CarLevel level(true, 2);
    sl::Input& in = level.runtime.input();
    in.pointerDown(0, kWheel + glm::vec2(0, 110)); // the top of the wheel
    level.frames(1);
    in.pointerMove(0, kWheel + glm::vec2(110, 0)); // a quarter turn clockwise
    level.frames(2);
    auto* wheel = level.runtime.scenes().find("Controls/CarControls/Steering")->findComponent<game::SteeringWheelScript>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->wheelAngle, 90.0f, 2.0f);
    EXPECT_NEAR(level.car->steerInput, 0.45f, 0.02f);
    in.pointerUp(0, kWheel + glm::vec2(110, 0));
    level.frames(30); // 0.5 s at the scene's 300 degrees per second
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_EQ(level.car->steerInput, 0.0f);
}

TEST(CarTouch, TiltSteersInTheTiltScheme) {
    CarLevel level(true, 3);
    level.runtime.input().setTilt({0.4f, 0.0f, -0.92f});
    level.frames(3);
    EXPECT_NEAR(level.car->steerInput, 0.4f, 1e-5f);
}

} // namespace
