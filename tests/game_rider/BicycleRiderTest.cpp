// The bicycle rider and the crank's stunts on a real bicycle: PlayA's four names, the manual at once, a timed
// stunt lifting the chassis with the stunt flag up, and the feet's IK weights by speed.
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/rider/biker_logic_mecanim.h"
#include "game/twowheel/pedalControls.h"

namespace {

using game::bicycle_code;

// Spawns the real bicycle template on flat ground for each test and lets it settle, so the tests
// begin with the crank, rider and animator linked and the wheels at rest.
class BicycleRider : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registry is global and outlives this suite. The two lookups skip the render and game
        // types if they have been registered already.
        auto& r = sl::TypeRegistry::global();
        sl::registerPhysicsTypes(r);
        if (!r.find("MeshDrawer"))
            sl::registerRenderTypes(r);
        if (!r.find("bicycle_code"))
            game::registerGameTypes(r);
    }
    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    game::controlHub* hub = nullptr;
    sl::RigidBody* body = nullptr;
    game::pedalControls* crank = nullptr;
    game::biker_logic_mecanim* rider = nullptr;
    sl::AnimationController* anim = nullptr;

    void SetUp() override {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(runtime); // the crank calls the rider's PlayA by name
        // These fields are static and keep their values from one test to the next. The feet test
        // changes both, so each setup puts them back.
        bicycle_code::bikeSpeed = 0.0f;
        bicycle_code::isReverseOn = false;
        scene = &runtime.scenes().startEmptyScene("testGround");
        hub = &scene->createObject("gameScenario").addComponent<game::controlHub>();
        sl::SceneObject& ground = scene->createObject("ground");
        // The box is 1 m high and centred at -0.5, which puts its top surface at y = 0. The
        // bicycle is spawned above that, at 0.6.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sl::BoxCollider>().setSize({2000, 1, 2000});
        auto t = sl::Template::load("templates/bicycle8.json");
        ASSERT_TRUE(t) << t.error();
        sl::SceneObject* root = sl::spawn(**t, *scene, {0, 0.6f, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(root);
        root->setName("rigid_bike");
        body = root->findComponent<sl::RigidBody>();
        crank = root->findComponentInChildren<game::pedalControls>();
        rider = root->findComponentInChildren<game::biker_logic_mecanim>();
        ASSERT_TRUE(body && crank && rider);
        // These steps let the bicycle drop onto its wheels, and they come before the animator and
        // the crank's rider link are read.
        step(50);
        anim = rider->myAnimator.get();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(crank->linkToRider.get(), rider);
    }
    void TearDown() override { sl::setAssetDirectory({}); }
    void step(int n = 1) {
        // A frame lasts exactly one physics step, so the step counts in the tests measure
        // simulated time.
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }
};

TEST_F(BicycleRider, PlayAFiresTheTriggerOfEachStuntName) {
    const char* triggers[] = {"bunnyHop", "manual", "backflip360", "rightflip180"};
    struct Case {
        const char* name;
        const char* fires; // null: nothing
    } cases[] = {{"bannyhope", "bunnyHop"}, {"manual", "manual"},  {"backflip360", "backflip360"},
                 {"rightflip180", "rightflip180"}, {"bunnyHop", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between the cases, so nothing consumes a trigger. Without the reset, one
        // fired by an earlier case would still be set and spoil the next.
        for (const char* t : triggers)
            anim->resetTrigger(t);
        rider->PlayA(c.name);
        // All four triggers are checked, so a wrong extra one is caught too. For "bannyhope" the
        // first must be set and the other three clear; "bunnyHop" is a trigger but no stunt name,
        // so all stay clear.
        for (const char* t : triggers)
            EXPECT_EQ(anim->triggerSet(t), c.fires && std::string(c.fires) == t) << t;
    }
}

TEST_F(BicycleRider, ManualPlaysAtOnceAndAgain) {
    crank->StuntManual();
    EXPECT_TRUE(anim->triggerSet("manual"));
    step(1); // the stunt layer takes it
    EXPECT_FALSE(anim->triggerSet("manual"));
    EXPECT_EQ(anim->currentState(1), "manual");
    // The rider is still in the manual state, yet the trigger is set again: being in that state
    // does not block a repeat.
    crank->StuntManual();
    EXPECT_TRUE(anim->triggerSet("manual"));
}

TEST_F(BicycleRider, BunnyHopLiftsTheBicycleWithTheStuntFlagUp) {
    const float rest = body->transform().position().y;
    crank->startRoutine(crank->StuntBunnyHope());
    // No frame has run since startRoutine, so the routine must raise the flag in its first
    // stretch, before it first waits.
    EXPECT_TRUE(crank->stuntIsOn);
    float highest = rest;
    for (int i = 0; i < 20; ++i) {
        step(1);
        // The height is sampled after each step and the peak kept, because the bicycle may already
        // be falling when the loop ends.
        highest = std::max(highest, body->transform().position().y);
    }
    EXPECT_GT(highest - rest, 0.15f) << "metres the hop lifts the bicycle";
    crank->startRoutine(crank->StuntBackFlip360()); // one stunt at a time: ignored
    step(20);
    // Forty steps after the hop began both flags must be down, even though the second stunt was
    // requested halfway through.
    EXPECT_FALSE(crank->stuntIsOn);
    EXPECT_FALSE(crank->inStunt);
    step(50);
    EXPECT_LT(std::abs(body->transform().position().y - rest), 0.05f) << "back on its wheels";
}

TEST_F(BicycleRider, FeetLeaveThePedalsAtAStandstillAndWhileReversing) {
    // The rider's onFrame is called directly below, without a runtime frame, so the frame time has
    // to be supplied by hand.
    runtime.time().frameDelta = 0.02f;
    rider->onFrame(); // standing upright: the right foot down
    EXPECT_EQ(rider->IK_rightLegWeight, 0.0f);
    EXPECT_EQ(rider->IK_leftLegWeight, 1);
    bicycle_code::isReverseOn = true;
    // Reversing at a non-zero speed takes both feet off, unlike the standstill above, where the
    // left foot keeps its weight of 1.
    bicycle_code::bikeSpeed = 1.0f;
    rider->onFrame();
    EXPECT_EQ(rider->IK_rightLegWeight, 0.0f);
    EXPECT_EQ(rider->IK_leftLegWeight, 0);
    bicycle_code::isReverseOn = false;
    body->setVelocity({0, 0, 6.0f / 3.6f}); // 6 km/h: past the bicycle's 5
    rider->onFrame();
    EXPECT_EQ(rider->IK_rightLegWeight, 1.0f);
    EXPECT_EQ(rider->IK_leftLegWeight, 1);
}

} // namespace
