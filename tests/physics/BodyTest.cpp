// Rigid bodies: gravity, drag, kinematic switching, centre of mass, frozen rotation, sleep, interpolation and
// the refusal of non-finite input.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace {

using sltest::PhysicsFixture;
using BodyTest = PhysicsFixture;

constexpr float kDt = sl::Time::kPhysicsStep;
constexpr float kG = sl::PhysicsWorld::kGravity;

TEST_F(BodyTest, FallsTheDistanceOfTheFixedStepIntegration) {
    sl::RigidBody& rb = body("ball", {0, 100, 0}, 2.0f, {0.5f, 0, 0});
    for (int n : {1, 10, 50}) {
        const int before = static_cast<int>(world().stepCount());
        step(n - before);
        // Velocity first, then position: y_n = y0 - g·dt²·n(n+1)/2, v_n = -g·dt·n.
        const float expected = 100.0f - kG * kDt * kDt * n * (n + 1) / 2.0f;
        EXPECT_NEAR(rb.transform().position().y, expected, 1e-3f) << n << " steps";
        EXPECT_NEAR(rb.velocity().y, -kG * kDt * n, 1e-4f);
    }
    EXPECT_NEAR(rb.transform().position().x, 0.0f, 1e-6f);
}

struct DragCase {
    float drag;
    int steps;
};

class DragScaling : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragScaling, DividesVelocityByOnePlusDragTimesStep) {
    const DragCase c = GetParam();
    sl::RigidBody& rb = body("puck", {0, 10, 0}, 3.0f, {0.5f, 0, 0});
    rb.setUseGravity(false);
    rb.setDrag(c.drag);
    rb.setAngularDrag(c.drag);
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 3, 0});
    step(c.steps);
    const float factor = std::pow(1.0f / (1.0f + c.drag * kDt), static_cast<float>(c.steps));
    EXPECT_NEAR(rb.velocity().x, 10.0f * factor, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().y, 3.0f * factor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragScaling,
                         ::testing::Values(DragCase{0.0f, 20}, DragCase{0.5f, 1}, DragCase{2.0f, 25},
                                           DragCase{40.0f, 5}));

TEST_F(BodyTest, DragGivesTheTerminalSpeedGravityOverDrag) {
    sl::RigidBody& rb = body("leaf", {0, 1000, 0}, 1.0f, {0.5f, 0, 0});
    rb.setDrag(2.0f);
    step(500);
    EXPECT_NEAR(rb.velocity().y, -kG / 2.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyStopsFollowsItsTransformAndPushes) {
    ground();
    sl::RigidBody& pusher = body("pusher", {0, 0.5f, 0}, 100.0f, {1, 1, 1});
    sl::RigidBody& crate = body("crate", {1.2f, 0.5f, 0}, 10.0f, {1, 1, 1});
    pusher.setVelocity({3, 0, 0});
    pusher.setKinematic(true);
    EXPECT_EQ(pusher.velocity(), glm::vec3(0.0f));
    step(10);
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-6f); // neither forces nor gravity move it
    pusher.addForce({1e6f, 0, 0});
    step();
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-6f);
    // Moved by its transform, it shoves the crate.
    for (int i = 1; i <= 25; ++i) {
        pusher.transform().setPosition({0.04f * i, 0.5f, 0});
        step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f);
    EXPECT_GT(crate.transform().position().x, 1.9f);
    // Dynamic again, it falls when the ground is gone.
    pusher.setKinematic(false);
    pusher.transform().setPosition({0, 50, 0});
    step(10);
    EXPECT_LT(pusher.transform().position().y, 50.0f - 0.5f * kG * 0.2f * 0.2f * 0.9f);
}

TEST_F(BodyTest, MovingTheCentreOfMassKeepsTheInertiaPoseAndPointVelocities) {
    sl::RigidBody& rb = body("chassis", {0, 5, 0}, 200.0f, {0.6f, 0.8f, 2.0f});
    rb.setUseGravity(false);
    const glm::vec3 inertia = rb.inertiaTensor();
    EXPECT_GT(inertia.x, inertia.z); // a long box turns more easily about its length
    rb.setAngularVelocity({0, 2, 0});
    const glm::vec3 tip(0.0f, 5.0f, 1.0f);
    const glm::vec3 tipVelocity = rb.pointVelocity(tip);
    for (glm::vec3 com : {glm::vec3(0, -0.3f, -0.8f), glm::vec3(0.1f, 0.2f, 0.5f), glm::vec3(0.0f)}) {
        rb.setCenterOfMass(com);
        EXPECT_EQ(rb.centerOfMass(), com);
        EXPECT_EQ(rb.inertiaTensor(), inertia);
        EXPECT_NEAR(glm::distance(rb.position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(rb.pointVelocity(tip), tipVelocity), 0.0f, 1e-4f);
    }
    // An off-centre mass makes gravity on a level body turn it about its wheels' line... here: a force at the
    // object's origin turns a body whose centre of mass is elsewhere.
    rb.setAngularVelocity({0, 0, 0});
    rb.setCenterOfMass({0, 0, 0.5f});
    rb.addForceAtPosition({0, 1000, 0}, rb.position());
    step();
    EXPECT_GT(std::abs(rb.angularVelocity().x), 0.01f);
    // Set explicitly, the tensor is the one given.
    rb.setInertiaTensor({10, 20, 30});
    EXPECT_EQ(rb.inertiaTensor(), glm::vec3(10, 20, 30));
}

TEST_F(BodyTest, FrozenRotationIgnoresTorqueAboutThoseAxes) {
    sl::RigidBody& rb = body("crate", {0, 5, 0}, 5.0f, {1, 1, 1});
    rb.setUseGravity(false);
    rb.setFrozenRotation({true, false, true});
    rb.addTorque({50, 50, 50}, sl::ForceMode::Impulse);
    rb.addForceAtPosition({0, 0, 100}, {0, 5.5f, 0}, sl::ForceMode::Impulse);
    step(5);
    EXPECT_EQ(rb.angularVelocity().x, 0.0f);
    EXPECT_EQ(rb.angularVelocity().z, 0.0f);
    EXPECT_GT(rb.angularVelocity().y, 0.1f);
}

TEST_F(BodyTest, ForceModesScaleByMassAsNamed) {
    struct Case {
        sl::ForceMode mode;
        float expectedSpeed; // after one step of a 4 kg body given 8 units
    };
    const Case cases[] = {{sl::ForceMode::Force, 8.0f / 4.0f * kDt},
                          {sl::ForceMode::Acceleration, 8.0f * kDt},
                          {sl::ForceMode::Impulse, 8.0f / 4.0f},
                          {sl::ForceMode::VelocityChange, 8.0f}};
    int i = 0;
    for (const Case& c : cases) {
        sl::RigidBody& rb = body("b" + std::to_string(i), {10.0f * i, 5, 0}, 4.0f, {0.5f, 0, 0});
        rb.setUseGravity(false);
        rb.addForce({8, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-5f) << "mode " << i;
        scene->destroy(rb.object());
        ++i;
    }
}

TEST_F(BodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
    ground();
    sl::RigidBody& rb = body("crate", {0, 0.5f, 0}, 10.0f, {1, 1, 1});
    step(250); // two seconds still, and some margin
    EXPECT_TRUE(rb.isSleeping());
    rb.addForce({0, 2000, 0});
    EXPECT_FALSE(rb.isSleeping());
    step();
    EXPECT_GT(rb.velocity().y, 0.0f);
}

TEST_F(BodyTest, InterpolationShowsABlendAndDoesNotDisturbTheSimulation) {
    sl::RigidBody& rb = body("ball", {0, 100, 0}, 1.0f, {0.5f, 0, 0});
    rb.setInterpolate(true);
    step(10);
    const float y9 = 100.0f - kG * kDt * kDt * 9 * 10 / 2.0f;
    const float y10 = 100.0f - kG * kDt * kDt * 10 * 11 / 2.0f;
    world().interpolate(0.25f);
    EXPECT_NEAR(rb.transform().position().y, y9 + 0.25f * (y10 - y9), 1e-3f);
    step(10); // the shown pose is not taken for a teleport
    EXPECT_NEAR(rb.position().y, 100.0f - kG * kDt * kDt * 20 * 21 / 2.0f, 1e-3f);
    // The runtime blends by the part of a step its frames have not simulated yet: half a step here.
    runtime.frame(0.01f);
    const float y20 = 100.0f - kG * kDt * kDt * 20 * 21 / 2.0f, y19 = 100.0f - kG * kDt * kDt * 19 * 20 / 2.0f;
    EXPECT_NEAR(rb.transform().position().y, y19 + 0.5f * (y20 - y19), 1e-3f);
    runtime.frame(0.01f); // the step runs from the true pose
    EXPECT_NEAR(rb.position().y, 100.0f - kG * kDt * kDt * 21 * 22 / 2.0f, 1e-3f);
}

TEST_F(BodyTest, TransformMovedByOtherCodeTeleportsKeepingVelocity) {
    sl::RigidBody& rb = body("ball", {0, 100, 0}, 1.0f, {0.5f, 0, 0});
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    step();
    rb.transform().setPosition({0, 0, 50});
    step();
    EXPECT_NEAR(rb.transform().position().x, kDt, 1e-5f);
    EXPECT_NEAR(rb.transform().position().z, 50.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
}

TEST_F(BodyTest, NonFiniteInputIsRefusedAndLoggedOnce) {
    sl::LogCapture log;
    sl::RigidBody& rb = body("ball", {0, 10, 0}, 1.0f, {0.5f, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb.addForce({nan, 0, 0});
    rb.addForceAtPosition({0, 1, 0}, {inf, 0, 0});
    rb.addTorque({0, inf, 0}, sl::ForceMode::Impulse);
    rb.setVelocity({0, nan, 0});
    rb.setAngularVelocity({inf, 0, 0});
    rb.setMass(nan);
    rb.setCenterOfMass({nan, 0, 0});
    rb.setPosition({0, inf, 0});
    step(5);
    rb.transform().setPosition({nan, 0, 0}); // even through the transform
    step(5);
    const glm::vec3 p = rb.position();
    const glm::vec3 v = rb.velocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(v.y, -kG * kDt * 10, 1e-4f); // nothing but gravity acted
    EXPECT_EQ(rb.mass(), 1.0f);
    int lines = 0;
    for (const auto& l : log.lines())
        lines += l.category == "physics" && l.text.find("non-finite") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace

namespace {

// A step that leaves a body with a non-finite state (a force no float can carry) puts it back at its last good
// state and says so once; the body goes on simulating from there.
TEST_F(BodyTest, StepThatPoisonsABodyPutsItBackToItsLastGoodStateAndLogsOnce) {
    ground();
    sl::RigidBody& rb = body("crate", {0, 2, 0}, 10.0f, {1, 1, 1});
    step(10);
    const glm::vec3 good = rb.transform().position();
    sl::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        rb.addForce({3e38f, 3e38f, 0.0f}, sl::ForceMode::Impulse);
        rb.addForce({3e38f, 3e38f, 0.0f}, sl::ForceMode::Impulse);
        step();
        const glm::vec3 p = rb.transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << i;
        EXPECT_LT(glm::length(p - good), 0.5f) << "step " << i;
        EXPECT_TRUE(std::isfinite(rb.velocity().x));
    }
    int lines = 0;
    for (const auto& line : log.lines())
        lines += line.category == "physics" && line.text.find("crate") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.contains("last good state", "physics"));
    step(100);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f) << "it rests on the ground again";
}

} // namespace
