// The hubs' button operations, called by name as the control panel's buttons call them.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"

namespace {

// Each operation assigns its axis anew instead of adding to it, so the expected values do not
// depend on the calls before: steering -1 after +1 gives -1 + dt, and the brake turns 0.95 into
// -1, not -0.05.
TEST(Hubs, MotorbikeOperations) {
    sltest::GameRuntime g;
    auto& hub = g.runtime.scenes().startEmptyScene("T").createObject("gameScenario").addComponent<game::MotorBikeControl>();
    // Has to run before dt is read. No later frame runs in this test, so the steering operations
    // and the expectations use the same frame time.
    g.runtime.frame(1.0f / 60.0f); // the frame time the steering operations add
    const float dt = g.runtime.time().frameDelta;

    ASSERT_TRUE(g.runtime.callMethod(hub, "SetRace_Down", 0.95f));
    EXPECT_FLOAT_EQ(hub.Vertical, 0.95f);
    ASSERT_TRUE(g.runtime.callMethod(hub, "SetBrak", -1));
    EXPECT_FLOAT_EQ(hub.Vertical, -1.0f);
    ASSERT_TRUE(g.runtime.callMethod(hub, "SetSteer_Down", 1));
    EXPECT_FLOAT_EQ(hub.Horizontal, 1.0f + dt); // slightly above 1
    hub.SetSteer_Down(-1);
    EXPECT_FLOAT_EQ(hub.Horizontal, -1.0f + dt); // magnitude slightly below 1
    ASSERT_TRUE(g.runtime.callMethod(hub, "SetSteer_Up"));
    EXPECT_FLOAT_EQ(hub.Horizontal, -dt); // about -0.017 at 60 fps, not 0
    EXPECT_NEAR(hub.Horizontal, -0.0167f, 1e-3f);
    // Nothing else moved.
    EXPECT_FALSE(hub.ESPMode || hub.rearBrakeOn || hub.restartBike || hub.fullRestartBike || hub.reverse);
    EXPECT_EQ(hub.VerticalMassShift, 0.0f);
}

TEST(Hubs, BicycleOperations) {
    sltest::GameRuntime g;
    auto& hub = g.runtime.scenes().startEmptyScene("T").createObject("gameScenario").addComponent<game::controlHub>();
    g.runtime.frame(0.02f);
    const float dt = g.runtime.time().frameDelta;

    hub.SetRace_Down();
    EXPECT_FLOAT_EQ(hub.Vertical, 0.9f); // exactly 0.9: not above the motorbike's full-throttle threshold
    hub.SetRace_Up();
    EXPECT_EQ(hub.Vertical, 0.0f);
    // With a frame time of 0.02 this gives 0.52, and the release below leaves -0.02.
    ASSERT_TRUE(g.runtime.callMethod(hub, "SetSteer_Down", 0.5f));
    EXPECT_FLOAT_EQ(hub.Horizontal, 0.5f + dt);
    hub.SetSteer_Up();
    EXPECT_FLOAT_EQ(hub.Horizontal, -dt);

    // Vertical is 0 by now, so the throttle goes on again first; otherwise the last check could
    // not show that Reverse_Up clears it.
    hub.SetRace_Down();
    hub.Reverse_Down();
    EXPECT_TRUE(hub.reverse);
    EXPECT_TRUE(hub.rearBrakeOn);
    hub.Reverse_Up(); // also ends pedalling
    EXPECT_FALSE(hub.reverse);
    EXPECT_FALSE(hub.rearBrakeOn);
    EXPECT_EQ(hub.Vertical, 0.0f);
}

TEST(Hubs, FieldsComeFromSceneFiles) {
    sltest::GameRuntime g;
    // Components and fields are named in the JSON as in the code. The assertion stops the test
    // here if loading fails, before the unchecked find below.
    ASSERT_TRUE(g.load("L", R"({"objects": [{"name": "gameScenario", "components": [
        {"type": "MotorBikeControl", "fields": {"ESPMode": true, "Vertical": 0.5}}]}]})")
                    .ok());
    auto* hub = g.runtime.scenes().find("gameScenario")->findComponent<game::MotorBikeControl>();
    EXPECT_TRUE(hub->ESPMode);
    EXPECT_EQ(hub->Vertical, 0.5f);
}

} // namespace
