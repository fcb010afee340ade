// The car input: one accelerator/reverse value drives, brakes and reverses by the car's speed; the tilt scheme
// takes the steering from the device.
#include "CarFixture.h"
#include "engine/store/SettingsStore.h"
#include "game/car/SteeringWheelScript.h"

namespace sltest {
namespace {

class CarInputTest : public CarFixture {
protected:
    game::VehicleStandardInput* input = nullptr;
    void SetUp() override {
        CarFixture::SetUp();
        runtime.input().setTouchScreen(true); // the on-screen values drive
        spawnCar(1);
        input = &scene->createObject("gameScenario").addComponent<game::VehicleStandardInput>();
        step();
    }
    // Holds the car at `speed` over two steps, so the input sees the speed the controller measured.
    void rollAt(float speed) {
        for (int i = 0; i < 2; ++i) {
            body->setVelocity(car->transform().forward() * speed);
            step();
        }
    }
};

TEST_F(CarInputTest, OneValueDrivesBrakesAndReversesBySpeed) {
    struct Case {
        float speed, race, throttle, brake;
        const char* what;
    } cases[] = {
        {5, -1, 0, 1, "rolling forward, reverse held: brake"},
        {0.099f, -1, -1, 0, "stopped (0.1 m/s or slower): reverse drives backwards"},
        {-2, 1, 0, 1, "rolling backwards, accelerator held: brake"},
        {-0.099f, 1, 1, 0, "-0.1 m/s or faster counts as stopped: drive forward"},
        {5, 0, 0, 0, "released: coast"},
        {5, 0.1f, 0.1f, 0, "rolling forward: the accelerator drives however little"},
        {0, 0.1f, 0, 0, "an input of exactly 0.1 counts as released when stopped"},
    };
    ASSERT_EQ(input->target.get(), car);
    for (const Case& c : cases) {
        input->SetRace(c.race);
        rollAt(c.speed);
        EXPECT_NEAR(car->throttleInput, c.throttle, 1e-6f) << c.what;
        EXPECT_NEAR(car->brakeInput, c.brake, 1e-6f) << c.what;
    }
}

TEST_F(CarInputTest, TiltSchemeReplacesTheButtonsSteering) {
    input->SetSteer(-1);
    input->SetHandbrake(0.7f);
    step();
    EXPECT_EQ(car->steerInput, -1.0f);
    EXPECT_NEAR(car->handbrakeInput, 0.7f, 1e-6f);
    runtime.store().setInt("Controls", 3);
    runtime.input().setTilt({0.4f, 0.0f, -0.9f});
    input->SetSteer(-1);
    step();
    EXPECT_NEAR(car->steerInput, 0.4f, 1e-6f);
    runtime.store().setInt("Controls", 1);
    input->SetSteer(-1);
    step();
    EXPECT_EQ(car->steerInput, -1.0f);
}

} // namespace
} // namespace sltest

namespace sltest {
namespace {

class SteeringWheelTest : public CarInputTest {
protected:
    game::SteeringWheelScript* wheel = nullptr;
    void SetUp() override {
        CarInputTest::SetUp();
        wheel = &scene->createObject("Steering").addComponent<game::SteeringWheelScript>();
        step();
        wheel->centerPoint = {500, 300};
    }
    static sl::PointerEventData at(float x, float y) {
        sl::PointerEventData e;
        e.position = {x, y};
        return e;
    }
};

TEST_F(SteeringWheelTest, FollowsTheFingerClockwiseOnBothHalvesWithinItsLimit) {
    wheel->PressEvent(at(500, 400)); // straight up
    EXPECT_TRUE(wheel->wheelBeingHeld);
    wheel->DragEvent(at(600, 300)); // a quarter turn clockwise, on the right half
    EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3f);
    wheel->DragEvent(at(570.7107f, 229.2893f)); // on to lower right (135 degrees from up)
    EXPECT_NEAR(wheel->wheelAngle, 135, 1e-2f);
    wheel->DragEvent(at(429.2893f, 229.2893f)); // across the bottom to lower left (also 135 from up)
    EXPECT_NEAR(wheel->wheelAngle, 135, 1e-2f);
    wheel->DragEvent(at(400, 300)); // up the left half: still clockwise, the wheel turns on
    EXPECT_NEAR(wheel->wheelAngle, 180, 1e-2f);
    wheel->DragEvent(at(429.2893f, 370.7107f)); // 225 is past the limit
    EXPECT_NEAR(wheel->wheelAngle, 200, 1e-3f);
    wheel->DragEvent(at(400, 300)); // back the other way: follows again at once
    EXPECT_NEAR(wheel->wheelAngle, 155, 1e-2f);
    wheel->DragEvent(at(510, 300)); // through the middle (within 20 px): no turn
    EXPECT_NEAR(wheel->wheelAngle, 155, 1e-2f);
    step();
    EXPECT_NEAR(input->mySteer, 155.0f / 200.0f, 1e-4f);
    EXPECT_NEAR(wheel->GetClampedValue(), 0.775f, 1e-4f);
}

TEST_F(SteeringWheelTest, ReturnsToTheMiddleAtItsSpeedOnceReleased) {
    wheel->PressEvent(at(500, 400));
    wheel->wheelAngle = 100;
    wheel->ReleaseEvent(at(500, 400));
    EXPECT_FALSE(wheel->wheelBeingHeld);
    step(12); // 0.24 s at 200 degrees per second
    EXPECT_NEAR(wheel->wheelAngle, 52, 1e-3f);
    EXPECT_NEAR(input->mySteer, 0.26f, 1e-4f);
    step(13);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_EQ(input->mySteer, 0.0f);
}

} // namespace
} // namespace sltest
