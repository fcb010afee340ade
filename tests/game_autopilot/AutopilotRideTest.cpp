// The autopilot rides a layout as a player would: through the two-wheeler's keyboard controls and hub, around the
// hurdles, and to rest in the third finish point.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/autopilot/Autopilot.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/vehicles/VehicleManager.h"

namespace {

// Counts the vehicle's collisions with hurdles and the finish points it stayed in.
struct Probe : sl::Component {
    int hurdleHits = 0;
    bool inThirdPoint = false;
    void onCollisionBegin(const sl::Collision& c) override {
        if (c.object && c.object->tag() == "Hurdle")
            ++hurdleHits;
    }
    void onStayInTrigger(sl::Collider& other) override {
        if (other.object().tag() == "FinalPos3Point")
            inThirdPoint = true;
    }
};

// The throttle or pedalling the vehicle's hub holds now.
float hubVertical(sl::Runtime& rt, int vehicle) {
    sl::SceneObject* scenario = rt.scenes().find("gameScenario");
    if (vehicle >= 8)
        return scenario->findComponent<game::controlHub>()->Vertical;
    return scenario->findComponent<game::MotorBikeControl>()->Vertical;
}

// A motorbike and the three bicycles (road, BMX, mountain).
class AutopilotRideOn : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotRideOn, RidesAroundTheHurdlesToRestInTheThirdFinishPoint) {
    const int vehicle = GetParam();
    sltest::LayoutLevel level("challenge02", vehicle);
    ASSERT_TRUE(level.loaded.ok()) << level.loaded.error();
    sl::Runtime& rt = level.game.runtime;
    auto autopilot = game::makeAutopilot(rt, nullptr);
    autopilot->setEnabled(true);
    rt.input().setSource(autopilot.get());

    sl::SceneObject* bike = game::VehicleManager::SelectedCar.get();
    ASSERT_NE(bike, nullptr);
    Probe& probe = bike->addComponent<Probe>();
    float maxThrottle = 0.0f;
    int fullPowerFrames = 0, betweenFrames = 0;
    for (int i = 0; i < 60 * 60 && !probe.inThirdPoint; ++i) {
        level.frames(1);
        const float v = hubVertical(rt, vehicle);
        if (v < 1.0f)
            maxThrottle = std::max(maxThrottle, v); // the axis
        fullPowerFrames += v == 1.0f;
        betweenFrames += v > 0.9f && v < 1.0f;
    }
    level.frames(120); // come to rest
    rt.input().setSource(nullptr);

    EXPECT_TRUE(probe.inThirdPoint);
    EXPECT_EQ(probe.hurdleHits, 0);
    // The throttle reached the hub through the keyboard controls: the axis, capped just under full power, or key
    // 2's full power, which only the bicycles use (on the open road, as a wheelie).
    EXPECT_GT(maxThrottle, 0.5f);
    EXPECT_LT(maxThrottle, 0.9f);
    EXPECT_EQ(betweenFrames, 0);
    if (vehicle < 8)
        EXPECT_EQ(fullPowerFrames, 0);
    else
        EXPECT_GT(fullPowerFrames, 0);
    EXPECT_LT(glm::length(bike->findComponent<sl::RigidBody>()->velocity()), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(TwoWheelers, AutopilotRideOn, ::testing::Values(5, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Vehicle" + std::to_string(param.param);
                         });

TEST(AutopilotRide, TheToggleKeySwitchesItOnAndOff) {
    sltest::LayoutLevel level("challenge01");
    ASSERT_TRUE(level.loaded.ok()) << level.loaded.error();
    sl::Runtime& rt = level.game.runtime;
    auto autopilot = game::makeAutopilot(rt, nullptr);
    rt.input().setSource(autopilot.get());
    auto* hub = rt.scenes().find("gameScenario")->findComponent<game::MotorBikeControl>();

    level.frames(30);
    EXPECT_FALSE(autopilot->enabled());
    EXPECT_EQ(hub->Vertical, 0.0f);
    rt.input().setKey(autopilot->toggleKey, true);
    level.frames(2);
    rt.input().setKey(autopilot->toggleKey, false);
    level.frames(30);
    EXPECT_TRUE(autopilot->enabled());
    EXPECT_GT(hub->Vertical, 0.2f);

    rt.input().setKey(autopilot->toggleKey, true);
    level.frames(2);
    rt.input().setKey(autopilot->toggleKey, false);
    level.frames(2);
    EXPECT_FALSE(autopilot->enabled());
    EXPECT_EQ(hub->Vertical, 0.0f) << "switching off lets go of the throttle";
    rt.input().setSource(nullptr);
}

} // namespace
