// The nitro boost and the minimal keyboard driver, on real bodies and wheels.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/VehicleNitro.h"
#include "game/vehicles/carScript.h"

namespace {

// Checks the nitro boost and the keyboard driver by loading tiny JSON scenes into a fresh runtime,
// setting the input state, stepping frames and reading the body's velocity or the wheels' torque.
// The boost switch is a static flag shared by every test in the process, so the fixture clears it
// after each one. Each frame lasts one physics step, so a push of 10 m/s² is expected to add
// exactly 10 * 0.02 = 0.2 m/s.
constexpr float kStep = 0.02f; // one frame of one physics step

// The type registry is global to the process, so whichever test runs first registers the physics
// types; finding RigidBody stands for the whole set being there.
void registerPhysicsOnce() {
    if (!sl::TypeRegistry::global().find("RigidBody"))
        sl::registerPhysicsTypes(sl::TypeRegistry::global());
}

// A 1,200 kg box without gravity or drag, turned 90 degrees so its forward is +x.
std::string vehicleJson(const std::string& nitroFields) {
    return R"({"objects": [{"name": "Car1", "rotation": [0, 90, 0], "components": [
        {"type": "RigidBody", "fields": {"mass": 1200, "useGravity": false, "drag": 0, "angularDrag": 0}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.4, 4.2]}},
        {"type": "VehicleNitro", "fields": {)" + nitroFields + "}}]}]}";
}

class Nitro : public ::testing::Test {
protected:
    void SetUp() override { registerPhysicsOnce(); }
    // Without this reset a row or test that ends with the boost on would pass it to the next test.
    void TearDown() override { game::VehicleNitro::isNitro = false; }
};

TEST_F(Nitro, PushesAlongTheBodysForwardOnlyBelowItsTopSpeed) {
    // The speed is compared before the push, so a boosted step may end above the limit: 49.9
    // becomes 50.1, and with value 25 and limit 30, 29.9 becomes 30.4. Rows that give only a mode
    // run on the component's own defaults, which the numbers require to be 10 and 50.
    struct Case {
        const char* fields;
        bool boostOn;
        float speed;     // m/s along the body's forward before the step
        float expected;  // m/s after one step
    };
    const Case cases[] = {
        {R"("mode": "Acceleration")", true, 49.9f, 49.9f + 10.0f * kStep}, // just below: boosted
        {R"("mode": "Acceleration")", true, 50.0f, 50.0f},                 // at the top speed: not
        {R"("mode": "Acceleration")", true, 50.1f, 50.1f},
        {R"("mode": "Acceleration")", false, 10.0f, 10.0f},                // boost off
        {R"("mode": "Impulse")", true, 10.0f, 10.0f},                      // Impulse never pushes
        {R"("mode": "Impulse")", true, 0.0f, 0.0f},
        {R"("value": 25, "maxVelocity": 30)", true, 29.9f, 29.9f + 25.0f * kStep},
        {R"("value": 25, "maxVelocity": 30)", true, 30.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " on " << c.boostOn << " at " << c.speed);
        sltest::GameRuntime g;
        ASSERT_TRUE(g.load("Level1", vehicleJson(c.fields)).ok());
        game::VehicleNitro::isNitro = c.boostOn;
        auto* body = g.runtime.scenes().find("Car1")->findComponent<sl::RigidBody>();
        // No frame has run yet, so the component must have found its body during loading.
        ASSERT_NE(g.runtime.scenes().findComponent<game::VehicleNitro>()->m_rigidbody.get(), nullptr);
        // World +x is the body's forward because of the 90 degree turn. A push along world z
        // instead would leave x unchanged and fail the z check below.
        body->setVelocity({c.speed, 0.0f, 0.0f});
        g.runtime.frame(kStep);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
        EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
    }
}

TEST_F(Nitro, WithoutABodyItDoesNothing) {
    sltest::GameRuntime g;
    ASSERT_TRUE(g.load("Level1", R"({"objects": [{"name": "Car1", "components": [{"type": "VehicleNitro"}]}]})").ok());
    game::VehicleNitro::isNitro = true;
    g.runtime.frame(kStep);
    EXPECT_FALSE(g.runtime.scenes().findComponent<game::VehicleNitro>()->m_rigidbody);
}

TEST(CarScript, SpaceStartsTheRearWheelsForGood) {
    registerPhysicsOnce();
    sltest::GameRuntime g;
    ASSERT_TRUE(g.load("Level1", R"({"objects": [{"name": "Car1", "components": [
        {"type": "RigidBody", "fields": {"mass": 1200}},
        {"type": "carScript", "fields": {"wheelRR": "Car1/RR", "wheelRL": "Car1/RL", "enginePower": 450}}],
      "children": [{"name": "RR", "components": [{"type": "WheelCollider"}]},
                   {"name": "RL", "components": [{"type": "WheelCollider"}]},
                   {"name": "FR", "components": [{"type": "WheelCollider"}]}]}]})")
                    .ok());
    auto* driver = g.runtime.scenes().findComponent<game::carScript>();
    // Looks the wheel up by its path under Car1 at each call; FR is a wheel the driver has no
    // reference to, so its torque must stay 0.
    auto wheel = [&](const char* n) {
        return g.runtime.scenes().find(std::string("Car1/") + n)->findComponent<sl::WheelCollider>();
    };
    g.runtime.frame(kStep);
    EXPECT_FALSE(driver->go);
    EXPECT_EQ(wheel("RR")->motorTorque(), 0.0f);
    g.runtime.input().setKey(sl::key::Space, true);
    g.runtime.frame(kStep);
    // Released straight after the single frame that saw the press, so the loop below proves that
    // the driver latches the start and doesn't need the key held.
    g.runtime.input().setKey(sl::key::Space, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(driver->go);
        EXPECT_EQ(wheel("RR")->motorTorque(), 450.0f);
        EXPECT_EQ(wheel("RL")->motorTorque(), 450.0f);
        EXPECT_EQ(wheel("FR")->motorTorque(), 0.0f);
        wheel("RR")->setMotorTorque(0.0f); // something else wrote the wheel: the driver writes it again
        g.runtime.frame(kStep);
    }
}

} // namespace
