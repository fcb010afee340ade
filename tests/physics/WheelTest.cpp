// Wheel colliders: resting on the spring's target, no contact in the air, brakes, sideways grip, drive, and
// the sprung mass that follows the centre of mass.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace {

using sltest::PhysicsFixture;
using WheelTest = PhysicsFixture;

// These tests put bodies on wheel colliders, step the world at 0.02 s and compare suspension,
// spin, slip and body motion with values worked out by hand. Most settle the body first and then
// change one thing, such as a torque, a velocity or a steering angle, so that the later readings
// show its effect alone. Wheels 0 and 1 of the four-wheeled car are the front pair, at positive z,
// and 2 and 3 the rear pair. Contact, compression and sprung mass are read after a step, as the
// stepping updates them.
struct RestCase {
    glm::vec3 centerOfMass;
    float targetPosition;
    float spring; // N/m
};

// Joins the physics fixture with GoogleTest's parameter interface, which supplies GetParam. Every
// case runs on a new fixture, so no scene carries over.
class WheelRest : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(WheelRest, BodyOnFourWheelsSettlesAtTheTargetCompression) {
    const RestCase c = GetParam();
    ground();
    sl::WheelCollider* wheels[4];
    // The wheel mounts start at y = 0.6. With radius 0.35 and travel 0.3 the springs are already
    // compressed by 0.3 - (0.6 - 0.35) = 0.05 m, so the car sinks gently to its target instead of
    // dropping.
    sl::RigidBody& car = fourWheeler({0, 0.9f, 0}, 1200.0f, wheels);
    car.setCenterOfMass(c.centerOfMass);
    for (sl::WheelCollider* w : wheels)
        w->setSuspensionSpring({c.spring, 3000.0f, c.targetPosition});
    step(300);
    float sprung = 0.0f;
    for (sl::WheelCollider* w : wheels) {
        sl::WheelContact hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        // The target is a fraction of the 0.3 m travel: 0.5 means 0.15 m. A plain spring of 35000
        // N/m under a quarter of the weight would give only 1200 · 9.81 / 4 / 35000 = 0.084 m, so
        // the suspension must carry its sprung weight at the target whatever the spring rate.
        EXPECT_NEAR(w->compression(), c.targetPosition * 0.3f, 2e-3f) << w->object().name();
        // The tolerance is 2 % of the whole car's weight, about 235 N, against roughly 2940 N on
        // each wheel when the load is even.
        EXPECT_NEAR(hit.force, w->sprungMass() * sl::PhysicsWorld::kGravity, 0.02f * 1200.0f * 9.81f);
        sprung += w->sprungMass();
    }
    EXPECT_NEAR(sprung, 1200.0f, 1e-2f);
    EXPECT_LT(glm::length(car.velocity()), 0.02f);
    EXPECT_LT(glm::length(car.angularVelocity()), 0.02f);
}

// The last case moves the centre of mass sideways and forwards, so the wheels carry unequal loads
// yet must still all reach the same compression, which keeps the car level.
INSTANTIATE_TEST_SUITE_P(Cases, WheelRest,
                         ::testing::Values(RestCase{{0, 0, 0}, 0.5f, 35000.0f}, RestCase{{0, -0.2f, 0}, 0.2f, 20000.0f},
                                           RestCase{{0.3f, -0.1f, 0.6f}, 0.7f, 60000.0f}));

TEST_F(WheelTest, WheelInTheAirReportsNoHit) {
    ground();
    sl::WheelCollider* wheels[4];
    fourWheeler({0, 30, 0}, 1000.0f, wheels);
    step(3);
    sl::WheelContact hit;
    hit.force = 123.0f;
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->getGroundHit(hit));
    EXPECT_EQ(hit.force, 123.0f); // untouched
    EXPECT_EQ(wheels[0]->compression(), 0.0f);
    glm::vec3 p;
    glm::quat q;
    // The pose has to be available without ground contact too, since a hanging wheel still has a
    // place in the world.
    wheels[0]->getWorldPose(p, q);
    EXPECT_NEAR(p.y, wheels[0]->transform().position().y - 0.3f, 1e-3f); // hangs at full travel
}

TEST_F(WheelTest, BrakeTorqueStopsASpinningWheelAndNeverTurnsItBack) {
    sl::WheelCollider* wheels[4];
    sl::RigidBody& car = fourWheeler({0, 30, 0}, 1000.0f, wheels);
    car.setUseGravity(false);
    sl::WheelCollider& w = *wheels[2];
    w.setWheelDampingRate(0.0f); // the brake alone
    w.setMotorTorque(100.0f);
    // Ten steps at 100 N·m on an inertia of 1.225 kg·m² give 100 · 0.2 / 1.225 = 16.3 rad/s, about
    // 156 rpm.
    step(10);
    const float spinning = w.rpm();
    EXPECT_GT(spinning, 100.0f);
    w.setMotorTorque(0.0f);
    w.setBrakeTorque(45.0f);
    // ω falls by T·dt / I per step, I = m·r²/2.
    const float inertia = 0.5f * 20.0f * 0.35f * 0.35f;
    // With ω near 16.3 rad/s the brake needs 16.3 · 1.225 / 0.9 = 22.2 steps, rounded up to 23.
    // After 22 the wheel still creeps forward; the 23rd has more braking than spin left and must
    // end at exactly zero, not in reverse.
    const int stepsToStop = static_cast<int>(std::ceil(w.angularVelocity() * inertia / (45.0f * 0.02f)));
    step(stepsToStop - 1);
    EXPECT_GT(w.rpm(), 0.0f);
    step(1);
    EXPECT_EQ(w.rpm(), 0.0f);
    // The brake stays on, so this checks that it holds a stopped wheel rather than driving it
    // backwards.
    step(20);
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelTest, SidewaysStiffnessZeroLetsTheBodySlide) {
    for (float stiffness : {1.0f, 0.0f}) {
        // Built inside the loop because each pass ends by destroying all the roots, the ground
        // included.
        ground();
        sl::WheelCollider* wheels[4];
        sl::RigidBody& car = fourWheeler({0, 0.85f, 0}, 1000.0f, wheels);
        for (sl::WheelCollider* w : wheels) {
            sl::WheelFrictionCurve side = w->sidewaysFriction();
            side.stiffness = stiffness;
            w->setSidewaysFriction(side);
        }
        step(100); // settle
        car.setVelocity({5, 0, 0}); // sideways
        step(50);
        if (stiffness > 0.0f) {
            EXPECT_LT(std::abs(car.velocity().x), 0.3f) << "gripping tyres stop the slide";
        } else {
            EXPECT_GT(car.velocity().x, 4.5f) << "without sideways grip it slides on";
            sl::WheelContact hit;
            ASSERT_TRUE(wheels[0]->getGroundHit(hit));
            // Slip is still reported when stiffness is zero: the curve's force vanishes, not the
            // sliding motion.
            EXPECT_GT(hit.sidewaysSlip, 1.0f);
        }
        for (sl::SceneObject* root : scene->roots())
            scene->destroy(*root);
        step();
    }
}

TEST_F(WheelTest, MotorTorqueDrivesTheBodyWithTheWheelRolling) {
    ground();
    sl::WheelCollider* wheels[4];
    sl::RigidBody& car = fourWheeler({0, 0.85f, 0}, 1000.0f, wheels);
    step(50);
    wheels[2]->setMotorTorque(400.0f);
    wheels[3]->setMotorTorque(400.0f);
    step(150);
    const float speed = glm::dot(car.velocity(), car.transform().forward());
    // Two wheels at 400 N·m and radius 0.35 push with about 2290 N, so 1000 kg could reach some
    // 6.9 m/s in 3 s. The bound leaves ample room for spinning up the wheels and for slip.
    EXPECT_GT(speed, 3.0f);
    // Rolling without much slip: ω·r close to the speed, on driven and free wheels alike.
    for (int i : {0, 2})
        EXPECT_NEAR(wheels[i]->angularVelocity() * 0.35f, speed, 0.1f * speed) << i;
    // Steering the front wheels turns it right (a positive yaw).
    wheels[0]->setSteerAngle(20.0f);
    wheels[1]->setSteerAngle(20.0f);
    step(50);
    EXPECT_GT(car.angularVelocity().y, 0.05f);
}

TEST_F(WheelTest, ATiltedSuspensionNeitherLaunchesNorShovesTheBody) {
    // Suspension axes raked back by 30° (like a nose-up wheelie): rolling over flat ground is no compression, and
    // the ground pushes only along its normal.
    ground();
    sl::WheelCollider* wheels[4];
    sl::RigidBody& car = fourWheeler({0, 0.85f, 0}, 1000.0f, wheels);
    for (sl::WheelCollider* w : wheels)
        w->transform().setLocalRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)));
    step(100);
    EXPECT_LT(std::abs(car.velocity().z), 0.05f); // standing, not shoved backwards by the raked springs
    car.setVelocity({0, 0, 15});
    float highest = car.position().y;
    // The peak is followed at every step, because a car thrown up early would be back on the
    // ground by the end of the two seconds.
    for (int i = 0; i < 100; ++i) {
        step();
        highest = std::max(highest, car.position().y);
    }
    EXPECT_LT(highest, 0.95f);
    EXPECT_GT(car.velocity().z, 12.0f); // rolls on, losing only rolling resistance
}

TEST_F(WheelTest, SprungMassFollowsTheCentreOfMassOnTwoWheels) {
    ground();
    sl::RigidBody& bike = body("bike", {0, 0.8f, 0}, 200.0f, {0.3f, 0.4f, 1.6f});
    sl::WheelCollider* wheel[2];
    for (int i = 0; i < 2; ++i) {
        sl::SceneObject& o = scene->createObject(i == 0 ? "front" : "rear", &bike.transform());
        o.transform().setLocalPosition({0, -0.2f, i == 0 ? 0.7f : -0.7f});
        wheel[i] = &o.addComponent<sl::WheelCollider>();
        wheel[i]->setRadius(0.3f);
    }
    struct Case {
        float comZ;
        float frontShare;
    };
    // The front share is the lever (comZ + 0.7) / 1.4: 0.35 gives 0.75 and -0.7 gives 0. At -1.5,
    // behind the rear axle, the formula would be negative; the front share must stop at zero and
    // the rear wheel take the full 200 kg.
    for (const Case c : {Case{0.0f, 0.5f}, Case{0.35f, 0.75f}, Case{-0.7f, 0.0f}, Case{-1.5f, 0.0f}}) {
        bike.setCenterOfMass({0, -0.1f, c.comZ});
        // One step after each move of the centre of mass, before the sprung masses are read.
        step();
        EXPECT_NEAR(wheel[0]->sprungMass(), 200.0f * c.frontShare, 0.5f) << c.comZ;
        EXPECT_NEAR(wheel[0]->sprungMass() + wheel[1]->sprungMass(), 200.0f, 1e-3f);
    }
}

TEST_F(WheelTest, NonFiniteWheelInputIsRefused) {
    sl::LogCapture log;
    ground();
    sl::WheelCollider* wheels[4];
    sl::RigidBody& car = fourWheeler({0, 0.85f, 0}, 1000.0f, wheels);
    wheels[0]->setMotorTorque(std::numeric_limits<float>::quiet_NaN());
    wheels[0]->setBrakeTorque(std::numeric_limits<float>::infinity());
    wheels[0]->setSteerAngle(std::numeric_limits<float>::quiet_NaN());
    // The steering angle is not read back, so these steps cover it: a NaN that got into the
    // simulation would spread to the car's position.
    step(20);
    // Nothing set the torques earlier, so zero means the refused values left them unchanged.
    EXPECT_EQ(wheels[0]->motorTorque(), 0.0f);
    EXPECT_EQ(wheels[0]->brakeTorque(), 0.0f);
    EXPECT_TRUE(std::isfinite(car.position().y));
    EXPECT_TRUE(log.contains("non-finite motor torque", "physics"));
}

TEST_F(WheelTest, AStiffSpringOnALightBodyLandsWithoutBouncingBack) {
    // A light two-wheeler (88 kg, little pitch inertia) on short, stiff suspension: each wheel moves far less
    // mass than its share of the weight. Landings must lose height, never gain it.
    struct Case {
        const char* what;
        float frontSpring, rearSpring; // N/m
        float pitch;                   // degrees at the drop, nose up
        float drop;                    // m above standing
    };
    const Case cases[] = {
        {"level, on its usual springs", 32000.0f, 32000.0f, 0.0f, 0.3f},
        {"level, the rear stiffened to 200000", 32000.0f, 200000.0f, 0.0f, 0.3f},
        {"nose up, the front landing alone", 32000.0f, 32000.0f, 20.0f, 0.05f},
    };
    ground();
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sl::RigidBody& bike = body("bike", {x, 0.0f, 0}, 88.0f, {0.25f, 0.5f, 0.85f});
        // Each bike gets its own spot, 5 m from the previous one.
        x += 5.0f;
        bike.setCenterOfMass({0, -0.62f, 0});
        sl::WheelCollider* wheel[2];
        for (int i = 0; i < 2; ++i) {
            sl::SceneObject& o = scene->createObject(i == 0 ? "front" : "rear", &bike.transform());
            // The wheelbase is 1 m with the centre of mass 0.41 m ahead of the rear axle, so the
            // front carries about 41 % of the weight and the rear 59 %.
            o.transform().setLocalPosition({0, -0.12f, i == 0 ? 0.59f : -0.41f});
            wheel[i] = &o.addComponent<sl::WheelCollider>();
            wheel[i]->setRadius(0.34f);
            wheel[i]->setSuspensionDistance(0.06f);
            wheel[i]->setSuspensionSpring({i == 0 ? c.frontSpring : c.rearSpring, 1000.0f, 0.5f});
        }
        // Standing height: the axles 0.49 m above the ground less half the travel.
        const float standing = 0.49f + 0.12f - 0.03f;
        bike.setPosition({bike.position().x, standing + c.drop, 0});
        // A negative angle about x lifts the +z end, where the front wheel is.
        bike.setRotation(glm::angleAxis(glm::radians(-c.pitch), glm::vec3(1, 0, 0)));
        bool landed = false;
        float highest = 0.0f; // m above standing, after the first touch
        for (int i = 0; i < 150; ++i) {
            step();
            landed |= wheel[0]->isGrounded() || wheel[1]->isGrounded();
            // Heights count only from the first touch on; before it, the height of the drop itself
            // would be taken for a bounce.
            if (landed)
                highest = std::max(highest, bike.position().y - standing);
        }
        EXPECT_TRUE(landed);
        EXPECT_LT(highest, 0.5f * c.drop + 0.02f);
        EXPECT_TRUE(wheel[0]->isGrounded() && wheel[1]->isGrounded());
        EXPECT_LT(glm::length(bike.angularVelocity()), 0.05f); // settled, not rocking
        // The last use of this bike: the body reference and the wheel pointers must not be used
        // after it.
        scene->destroy(bike.object());
    }
}

} // namespace
