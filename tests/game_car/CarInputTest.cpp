// The car input: one accelerator/reverse value drives, brakes and reverses by the car's speed; the tilt scheme
// takes the steering from the device.
#include "CarFixture.h"
#include "engine/store/SettingsStore.h"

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
