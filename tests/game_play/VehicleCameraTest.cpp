// The level follow camera: binding to the selected vehicle, the chase, its reset, the fixed views and the
// view cycling by key and by button.
#include <cmath>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "game/play/VehicleCameraController.h"
#include "game/play/VehicleViewConfig.h"
#include "game/vehicles/VehicleManager.h"

namespace {

using game::VehicleCameraController;
using Mode = VehicleCameraController::Mode;

constexpr float kFrame = 1.0f / 60.0f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A vehicle with its look target (child 0, 1 m up) and fixed viewpoint (child 1), and the main camera.
class FollowCamera : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &g.runtime.scenes().startEmptyScene("Level1");
        vehicle = &scene->createObject("Bike5");
        view = &vehicle->addComponent<game::VehicleViewConfig>();
        view->viewDistance = 8.0f;
        view->viewHeight = 3.0f;
        view->viewHeight_Ratio = 0.5f;
        look = &scene->createObject("CameraTarget", &vehicle->transform());
        look->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        fixedPoint = &scene->createObject("FixedView", &vehicle->transform());
        fixedPoint->transform().setLocalPosition({0.5f, 2.0f, -3.0f});
        fixedPoint->transform().setLocalEulerAngles({20.0f, 0.0f, 0.0f});
        game::VehicleManager::SelectedCar = vehicle;
    }
    void TearDown() override { game::VehicleManager::SelectedCar.reset(); }

    VehicleCameraController& addCamera() {
        camera = &scene->createObject("MainCamera").addComponent<VehicleCameraController>();
        return *camera;
    }
    sl::Transform& cam() { return camera->transform(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            g.runtime.frame(kFrame);
    }
    void pressKey(int key) {
        g.runtime.input().setKey(key, true);
        frame();
        g.runtime.input().setKey(key, false);
        frame();
    }
    // Drives the vehicle by `velocity` (m/s) for `seconds`, one frame at a time.
    void drive(const glm::vec3& velocity, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            vehicle->transform().translate(velocity * kFrame);
            frame();
        }
    }
    void expectPoseOf(const sl::Transform& t) {
        EXPECT_NEAR(glm::distance(cam().position(), t.position()), 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(glm::dot(cam().rotation(), t.rotation())), 1.0f, 1e-5f);
    }

    sltest::GameRuntime g;
    sl::Scene* scene = nullptr;
    sl::SceneObject* vehicle = nullptr;
    sl::SceneObject* look = nullptr;
    sl::SceneObject* fixedPoint = nullptr;
    game::VehicleViewConfig* view = nullptr;
    VehicleCameraController* camera = nullptr;
};

TEST_F(FollowCamera, BindsToTheSelectedVehicleWhenItStarts) {
    auto& c = addCamera();
    frame();
    EXPECT_EQ(c.target.get(), &look->transform());
    EXPECT_EQ(c.targetFixedPosition.get(), &fixedPoint->transform());
    EXPECT_EQ(c.vehicleView.get(), view);
    EXPECT_EQ(c.m_transform.get(), &cam());
    // The vehicle's view replaces distance, height and look height; the damping stays the camera's.
    EXPECT_EQ(c.smoothFollowSettings.distance, 8.0f);
    EXPECT_EQ(c.smoothFollowSettings.height, 3.0f);
    EXPECT_EQ(c.smoothFollowSettings.viewHeightRatio, 0.5f);
    EXPECT_EQ(c.smoothFollowSettings.heightDamping, 2.0f);
    EXPECT_EQ(c.smoothFollowSettings.rotationDamping, 3.0f);
    EXPECT_EQ(c.smoothFollowSettings.velocityDamping, 5.0f);
    EXPECT_TRUE(c.smoothFollowSettings.followVelocity);
    EXPECT_EQ(c.mode, Mode::SmoothFollow);
    EXPECT_EQ(c.changeCameraKey, sl::key::C);
}

TEST_F(FollowCamera, ChasesBehindTheTravelAndKeepsItsHeadingWhenTheVehicleStands) {
    addCamera();
    // The vehicle's nose points along +z while it slides along +x: the camera follows the travel.
    drive({10.0f, 0.0f, 0.0f}, 10.0f);
    const glm::vec3 p = look->transform().position();
    EXPECT_NEAR(cam().eulerAngles().y, 90.0f, 0.1f);
    EXPECT_NEAR(cam().position().x, p.x - 8.0f, 0.02f);
    EXPECT_NEAR(cam().position().z, p.z, 0.02f);
    EXPECT_NEAR(cam().position().y, p.y + 3.0f, 1e-3f);
    const glm::vec3 lookPoint = p + glm::vec3(0.0f, 3.0f * 0.5f, 0.0f);
    EXPECT_NEAR(glm::dot(cam().forward(), glm::normalize(lookPoint - cam().position())), 1.0f, 1e-5f);

    // Standing still for five seconds: no swing back toward the vehicle's nose.
    const float angle = camera->m_smoothTargetAngle;
    drive({0.0f, 0.0f, 0.0f}, 5.0f);
    EXPECT_EQ(camera->m_smoothTargetAngle, angle);
    EXPECT_NEAR(cam().eulerAngles().y, 90.0f, 0.1f);
}

TEST_F(FollowCamera, OneChaseFrameTurnsTheShorterWayAndClimbsByTheDampedFraction) {
    auto& c = addCamera();
    c.smoothFollowSettings.followVelocity = false; // heading taken from the target: 10 degrees
    vehicle->transform().setEulerAngles({0.0f, 10.0f, 0.0f});
    cam().setPosition({0.0f, 20.0f, -8.0f});
    cam().setEulerAngles({0.0f, 350.0f, 0.0f});
    frame();
    // 350 -> 10 is +20 across north, not -340: a step of rotationDamping * dt = 0.05 of it.
    EXPECT_NEAR(cam().eulerAngles().y, 351.0f, 1e-3f);
    // Height: 20 toward target y + height = 1 + 3, by heightDamping * dt = 1/30 of the gap.
    EXPECT_NEAR(cam().position().y, 20.0f + (4.0f - 20.0f) / 30.0f, 1e-4f);
}

TEST(BlendAngle, TakesTheShorterWayAndClampsTheFactor) {
    struct Case {
        float from, to, t, expected;
    };
    const Case cases[] = {{350, 10, 0.5f, 360},  {10, 350, 0.5f, 0},   {170, -170, 0.5f, 180},
                          {0, 90, 2.0f, 90},     {0, 90, -1.0f, 0},    {45, 45 + 720, 0.5f, 45},
                          {-90, 90, 0.25f, -45}}; // exactly opposite: the positive way round
    for (const Case& c : cases)
        EXPECT_NEAR(game::blendAngleDegrees(c.from, c.to, c.t), c.expected, 1e-4f)
            << c.from << " -> " << c.to << " by " << c.t;
}

TEST_F(FollowCamera, ResetAndEveryViewChangeRestartTheChaseFromTheTarget) {
    auto& c = addCamera();
    drive({10.0f, 0.0f, 0.0f}, 1.0f);
    vehicle->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    c.ResetCamera();
    const glm::vec3 forward2{2.0f * std::sin(glm::radians(30.0f)), 0.0f, 2.0f * std::cos(glm::radians(30.0f))};
    EXPECT_NEAR(glm::distance(c.m_smoothLastPos, look->transform().position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(c.m_smoothVelocity, forward2), 0.0f, 1e-5f);
    EXPECT_NEAR(c.m_smoothTargetAngle, 30.0f, 1e-3f);

    // A view change resets too: back in the chase it starts from the vehicle's heading of that moment.
    pressKey(sl::key::C); // TopView
    vehicle->transform().setEulerAngles({0.0f, 200.0f, 0.0f});
    c.ChangeCameraView(); // back to SmoothFollow; the reset runs in the next after-frame pass
    frame();
    EXPECT_EQ(c.m_prevMode, Mode::SmoothFollow);
    EXPECT_NEAR(c.m_smoothTargetAngle, 200.0f, 1e-3f);
}

TEST_F(FollowCamera, KeyCyclesChaseTopFixedAndTheButtonAlternatesOnceOffFixed) {
    auto& c = addCamera();
    frame();
    const Mode byKey[] = {Mode::TopView, Mode::Fixed, Mode::SmoothFollow, Mode::TopView};
    for (Mode expected : byKey) {
        pressKey(sl::key::C);
        EXPECT_EQ(c.mode, expected);
        if (expected != Mode::SmoothFollow)
            expectPoseOf(fixedPoint->transform()); // TopView looks just like Fixed
    }
    // The UI button, called by name as the scene binds it.
    const Mode byButton[] = {Mode::SmoothFollow, Mode::TopView, Mode::SmoothFollow};
    for (Mode expected : byButton) {
        EXPECT_TRUE(g.runtime.callMethod(c, "ChangeCameraView"));
        EXPECT_EQ(c.mode, expected);
    }
    c.mode = Mode::Fixed;
    EXPECT_TRUE(g.runtime.callMethod(c, "ChangeCameraView"));
    EXPECT_EQ(c.mode, Mode::SmoothFollow);
    EXPECT_TRUE(g.runtime.callMethod(c, "ResetCamera"));
}

TEST_F(FollowCamera, WithoutAFixedViewpointTheFixedViewsSitAtTheLookTarget) {
    scene->destroy(*fixedPoint);
    frame(); // destroyed objects leave the hierarchy at the end of the frame
    auto& c = addCamera();
    c.mode = Mode::Fixed;
    vehicle->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    frame();
    EXPECT_FALSE(c.targetFixedPosition);
    expectPoseOf(look->transform());
    pressKey(sl::key::C); // Fixed -> SmoothFollow -> (C) ...
    pressKey(sl::key::C);
    EXPECT_EQ(c.mode, Mode::TopView);
    expectPoseOf(look->transform());
}

TEST_F(FollowCamera, AVehicleWithoutChildrenLeavesTheCameraWhereItIs) {
    scene->destroy(*look);
    scene->destroy(*fixedPoint);
    frame();
    sl::LogCapture log;
    auto& c = addCamera();
    cam().setPosition({1.0f, 2.0f, 3.0f});
    for (Mode m : {Mode::SmoothFollow, Mode::Fixed, Mode::TopView}) {
        c.mode = m;
        frame();
        EXPECT_EQ(cam().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    }
    EXPECT_TRUE(log.contains("no child 0", "game"));
}

TEST_F(FollowCamera, AVehicleWithoutViewSettingsIsNamedAndChasedWithTheCamerasOwn) {
    scene->destroyComponent(*view);
    frame();
    sl::LogCapture log;
    auto& c = addCamera();
    frame();
    EXPECT_FALSE(c.vehicleView);
    EXPECT_EQ(c.smoothFollowSettings.distance, 10.0f);
    EXPECT_EQ(c.smoothFollowSettings.height, 5.0f);
    EXPECT_EQ(c.smoothFollowSettings.viewHeightRatio, 0.5f);
    EXPECT_TRUE(log.contains("\"Bike5\" has no VehicleViewConfig", "game"));
    EXPECT_TRUE(finite(cam().position()));
}

TEST_F(FollowCamera, APausedFrameDoesNotPoisonTheChase) {
    addCamera();
    drive({0.0f, 0.0f, 10.0f}, 1.0f);
    g.runtime.time().timeScale = 0.0f;
    vehicle->transform().translate({5.0f, 0.0f, 0.0f}); // moved while paused (a reset, a layout placement)
    frame();
    g.runtime.time().timeScale = 1.0f;
    drive({0.0f, 0.0f, 10.0f}, 2.0f);
    EXPECT_TRUE(finite(cam().position()));
    EXPECT_TRUE(finite(camera->m_smoothVelocity));
    EXPECT_NEAR(cam().eulerAngles().y, 0.0f, 0.5f);
}

// The level as scene data: the router activates the vehicle and the camera reads its settings from the file.
const char* kLevel = R"({"objects": [
  {"name": "gameScenario", "components": [{"type": "VehicleManager", "fields": {"Cars": ["Vehicles/Bike5"]}}]},
  {"name": "MainCamera", "components": [{"type": "VehicleCameraController", "fields": {
      "mode": "TopView", "changeCameraKey": 118, "smoothFollowSettings": {"rotationDamping": 4},
      "orbitSettings": {"maxDistance": 30}}}]},
  {"name": "Vehicles", "children": [
    {"name": "Bike5", "active": false,
     "components": [{"type": "VehicleViewConfig", "fields": {"viewDistance": 6, "viewHeight_Ratio": 0.4}}],
     "children": [{"name": "CameraTarget", "position": [0, 1, 0]},
                  {"name": "FixedView", "position": [0, 2, -4], "rotation": [15, 0, 0]}]}]}]})";

TEST(FollowCameraScene, LoadsItsSettingsAndTheVehicleViewFromTheFile) {
    sltest::GameRuntime g;
    g.runtime.store().setInt("SelectedCar", 1);
    ASSERT_TRUE(g.load("Level1", kLevel).ok());
    g.runtime.frame(kFrame);
    auto* c = g.runtime.scenes().findComponent<VehicleCameraController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mode, Mode::TopView);
    EXPECT_EQ(c->changeCameraKey, sl::key::V);
    EXPECT_EQ(c->smoothFollowSettings.rotationDamping, 4.0f);
    EXPECT_EQ(c->smoothFollowSettings.distance, 6.0f);
    EXPECT_EQ(c->smoothFollowSettings.height, 3.5f); // the view's default
    EXPECT_EQ(c->smoothFollowSettings.viewHeightRatio, 0.4f);
    EXPECT_EQ(c->orbitSettings.maxDistance, 30.0f);
    EXPECT_EQ(c->orbitSettings.minDistance, 5.0f);
    EXPECT_NEAR(glm::distance(c->transform().position(), glm::vec3(0, 2, -4)), 0.0f, 1e-5f);
    game::VehicleManager::SelectedCar.reset();
}

TEST(FollowCameraScene, AMisspelledSettingIsALoadErrorNamingIt) {
    sltest::GameRuntime g;
    const std::string bad = std::string(kLevel).replace(std::string(kLevel).find("rotationDamping"), 15,
                                                        "rotationDampin");
    auto r = g.load("Level1", bad);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("rotationDampin"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("MainCamera"), std::string::npos) << r.error();
    game::VehicleManager::SelectedCar.reset();
}

} // namespace
