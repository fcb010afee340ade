// The bicycle chassis and its crank in the real physics world, spawned from the level's templates.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/data/SceneFile.h"
#include "engine/models/ModelPlacement.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/pedalControls.h"

namespace {

using game::bicycle_code;

class Bicycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& r = sl::TypeRegistry::global();
        sl::registerPhysicsTypes(r);
        if (!r.find("MeshDrawer"))
            sl::registerRenderTypes(r);
        if (!r.find("bicycle_code"))
            game::registerGameTypes(r);
        sl::installModelServices(); // the templates wear their models
    }

    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    game::controlHub* hub = nullptr;
    bicycle_code* bike = nullptr;
    sl::RigidBody* body = nullptr;
    game::pedalControls* crank = nullptr;

    void SetUp() override {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        bicycle_code::bikeSpeed = 0.0f; // class-wide values outlive a level
        bicycle_code::isReverseOn = false;
        scene = &runtime.scenes().startEmptyScene("testGround");
        hub = &scene->createObject("gameScenario").addComponent<game::controlHub>();
        sl::SceneObject& ground = scene->createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sl::BoxCollider>().setSize({2000, 1, 2000});
    }
    void TearDown() override { sl::setAssetDirectory({}); }

    void spawn(int n, const glm::vec3& at = {0, 0.6f, 0}, int settleSteps = 50) {
        auto t = sl::Template::load("templates/bicycle" + std::to_string(n) + ".json");
        ASSERT_TRUE(t) << t.error();
        sl::SceneObject* root = sl::spawn(**t, *scene, at, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(root);
        bike = root->findComponent<bicycle_code>();
        body = root->findComponent<sl::RigidBody>();
        crank = root->findComponentInChildren<game::pedalControls>();
        ASSERT_TRUE(bike && body && crank);
        step(settleSteps);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }
    float forwardSpeed() const { return glm::dot(body->velocity(), bike->transform().forward()); }
    float apd() const { return bike->coll_frontWheel->forceAppPointDistance(); }
};

TEST_F(Bicycle, EachTemplateRidesStraightToItsOwnTopSpeed) {
    float top[3] = {};
    for (int n = 8; n <= 10; ++n) {
        SCOPED_TRACE(n);
        spawn(n, {(n - 8) * 10.0f, 0.6f, 0});
        // The rider's crash handshake knows the chassis by its template name (placed in a level, it keeps it).
        EXPECT_EQ(bike->object().name(), "rigid_bike(Clone)");
        EXPECT_EQ(crank->object().name(), "bicycle_pedals");
        EXPECT_EQ(bike->stunts(), crank);
        // Full power from rest is the wheelie: the centre of mass goes behind the rear wheel and the front
        // lifts within a few steps; let go, the front comes down and it rides on.
        hub->Vertical = 1.0f;
        bool frontLifted = false;
        float highest = 0.0f; // m, the chassis' rise above where it stood
        const float standing = bike->transform().position().y;
        for (int i = 0; i < 50; ++i) {
            step();
            frontLifted |= !bike->coll_frontWheel->isGrounded();
            highest = std::max(highest, bike->transform().position().y - standing);
        }
        EXPECT_TRUE(frontLifted);
        EXPECT_LT(highest, 0.25f); // it lifts, it does not bounce off its springs
        hub->Vertical = 0.0f;
        step(100);
        EXPECT_TRUE(bike->coll_frontWheel->isGrounded());
        EXPECT_FALSE(bike->crashed);
        // Pedalling as the keyboard and the hub's button do, just under full power: level all the way.
        hub->Vertical = 0.899f;
        float mostNoseUp = 0.0f; // degrees
        for (int i = 0; i < 1000; ++i) {
            step();
            const float up = std::clamp(bike->transform().forward().y, -1.0f, 1.0f);
            mostNoseUp = std::max(mostNoseUp, glm::degrees(std::asin(up)));
        }
        EXPECT_LT(mostNoseUp, 5.0f);
        top[n - 8] = bicycle_code::bikeSpeed;
        EXPECT_GT(top[n - 8], 20.0f);
        EXPECT_LT(top[n - 8], 45.0f);
        EXPECT_FALSE(bike->crashed);
        hub->Vertical = 0.0f;
        bike->object().setActive(false);
    }
    // Distinct tuning: the road bike is the fastest, the BMX the slowest.
    EXPECT_GT(top[0], top[2]);
    EXPECT_GT(top[2], top[1]);
}

TEST_F(Bicycle, ReverseIsHeldAtRestAndEndsTheStepItIsReleased) {
    spawn(8, {0, 0.6f, 0}, 150);
    // At rest, a request true for one step only (the keyboard's) engages reverse for that step only.
    ASSERT_EQ(bicycle_code::bikeSpeed, 0.0f);
    hub->reverse = true;
    step();
    EXPECT_TRUE(bicycle_code::isReverseOn);
    hub->reverse = false;
    step();
    EXPECT_FALSE(bicycle_code::isReverseOn);
    hub->Vertical = 0.0f;
    step(100);
    hub->Vertical = 0.5f;
    step(100);
    // Held while rolling forward: the hub's reverse button also brakes the rear; reverse waits for a stop.
    // (One coasting step first clears the pedalling torque, which the rear brake does not.)
    hub->Vertical = 0.0f;
    step();
    hub->Reverse_Down();
    step(5);
    EXPECT_FALSE(bicycle_code::isReverseOn);
    EXPECT_TRUE(hub->rearBrakeOn);
    // The rear brake stops it, then reverse engages while still held.
    for (int i = 0; i < 500 && !bicycle_code::isReverseOn; ++i)
        step();
    ASSERT_TRUE(bicycle_code::isReverseOn);
    // Reverse riding starts: the chassis lets go of the brake and pedals backwards at half strength.
    EXPECT_FALSE(hub->rearBrakeOn);
    EXPECT_EQ(hub->Vertical, 1.0f);
    step();
    EXPECT_NEAR(bike->coll_rearWheel->motorTorque(), 50.0f * bicycle_code::bikeSpeed - bike->LegsPower * 0.5f, 1e-3f);
    step(80);
    EXPECT_TRUE(bicycle_code::isReverseOn); // still held while rolling backwards
    EXPECT_LT(forwardSpeed(), -0.1f);
    // Released: ends in the next step.
    hub->Reverse_Up();
    step();
    EXPECT_FALSE(bicycle_code::isReverseOn);
    hub->Vertical = 0.0f;
}

TEST_F(Bicycle, FrontForcePointRisesWithSpeedAndSitsLowUnderTheRearBrake) {
    spawn(8);
    const float configured = bike->configuredFrontApd();
    ASSERT_GT(configured, 0.001f);
    hub->Vertical = 1.0f;
    for (int i = 0; i < 6; ++i) {
        step(60);
        EXPECT_NEAR(apd(), std::max(configured - bicycle_code::bikeSpeed / 1000.0f, 0.001f), 1e-6f);
    }
    EXPECT_LT(apd(), configured - 0.01f);
    // Never below 1 mm, however fast.
    body->setVelocity(bike->transform().forward() * 100.0f);
    step();
    EXPECT_FLOAT_EQ(apd(), 0.001f);
    // The rear brake puts it at 0.25 m.
    hub->Vertical = 0.0f;
    hub->rearBrakeOn = true;
    step();
    EXPECT_FLOAT_EQ(apd(), 0.25f);
}

TEST_F(Bicycle, StuntSuspendsTheCrashTestAndTheNeutralResets) {
    spawn(9);
    crank->stuntIsOn = true;
    // A full roll inside the crash band is no crash while the stunt runs ...
    body->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    step();
    EXPECT_FALSE(bike->crashed);
    // ... nor is a half loop.
    body->setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
    step();
    EXPECT_FALSE(bike->crashed);
    // The marker keeps a stunt's fore-aft shift through coasting steps.
    body->setRotation(glm::quat(1, 0, 0, 0));
    bike->CoM->setLocalPosition({0, bike->normalCoM, -0.3f});
    step();
    EXPECT_FLOAT_EQ(bike->CoM->localPosition().z, -0.3f);
    // Once it ends, the same attitude is a crash.
    crank->stuntIsOn = false;
    body->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    step();
    EXPECT_TRUE(bike->crashed);
    EXPECT_FLOAT_EQ(bike->CoM->localPosition().y, bike->CoMWhenCrahsed);
}

TEST_F(Bicycle, FullPowerStiffensTheRearAtOnceAndPointNineIsNotFullPower) {
    spawn(10);
    const float normal = static_cast<float>(bike->normalRearSpring());
    hub->SetRace_Down(); // the hub's own button: 0.9
    step();
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque(), bike->LegsPower * 0.9f);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->suspensionSpring().spring, normal);
    hub->Vertical = 1.0f; // stick or key: full power
    step();
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque(), bike->LegsPower * 1.2f);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->suspensionSpring().spring, 200000.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 20.0f);
    hub->Vertical = 0.5f;
    step();
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->suspensionSpring().spring, normal); // straight back
}

TEST_F(Bicycle, RearBrakeAloneThrowsTheMarkerForwardWithoutCommittingIt) {
    spawn(8);
    const glm::vec3 committed = body->centerOfMass();
    hub->rearBrakeOn = true;
    for (int i = 1; i <= 12; ++i) {
        step();
        EXPECT_NEAR(bike->CoM->localPosition().z, std::min(0.05f * i, 0.5f), 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(bike->CoM->localPosition().z, 0.5f);
    EXPECT_NEAR(glm::distance(body->centerOfMass(), committed), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->brakeTorque(), bike->frontBrakePower * 0.5f);
}

TEST_F(Bicycle, OnlyARearSuspensionMovesTheRearWheelMesh) {
    struct Case {
        int n;
        bool suspension;
    };
    for (const Case c : {Case{8, false}, Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.n);
        spawn(c.n, {(c.n - 8) * 10.0f, 0.6f, 0}, 1);
        EXPECT_EQ(bike->hasRearSuspension(), c.suspension);
        const float start = bike->meshRearWheel->transform().localPosition().y;
        step(60); // it drops onto the ground and settles
        const float moved = std::fabs(bike->meshRearWheel->transform().localPosition().y - start);
        if (c.suspension)
            EXPECT_GT(moved, 1e-3f);
        else
            EXPECT_EQ(moved, 0.0f);
        bike->object().setActive(false);
    }
}

TEST_F(Bicycle, CrankTurnsWithSpeedStoresEnergyAndRunsDown) {
    spawn(8);
    hub->Vertical = 0.9f;
    step(300);
    // Pedalling: the crank turns bikeSpeed × 0.25 degrees a step about its own x; the pedals stay level.
    const glm::quat before = crank->transform().localRotation();
    const float speed = bicycle_code::bikeSpeed;
    step();
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * crank->transform().localRotation()));
    EXPECT_NEAR(turned, speed * 0.25f, 0.05f);
    for (const sl::Ref<sl::SceneObject>& p : {crank->pedalLeft, crank->pedalRight}) {
        const glm::quat inBike = glm::inverse(bike->transform().rotation()) * p->transform().rotation();
        EXPECT_NEAR(std::fabs(inBike.x), 0.0f, 1e-3f); // no turn about the crank's axis
    }
    EXPECT_NEAR(crank->energy, 3.01f, 0.02f); // 0.01 a step
    // The stroke sways the marker in the −0.02 ... 0 band.
    EXPECT_GE(bike->CoM->localPosition().x, -0.0201f);
    EXPECT_LE(bike->CoM->localPosition().x, 0.0f);
    // Stopping pedalling runs the energy down by 0.1 a step.
    hub->Vertical = 0.0f;
    int steps = 0;
    while (crank->energy > 0.0f && steps < 100) {
        step();
        ++steps;
    }
    EXPECT_EQ(steps, 31);
}

} // namespace
