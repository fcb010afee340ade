// The motorbike rider on a real motorbike: the per-frame approach and relaxation of "lean" and "moveAlong", the
// speed layers, the look target, the crash swap to a ragdoll and back, and the hands on the grips.
#include <gtest/gtest.h>

#include "MotorbikeFixture.h"
#include "engine/anim/AnimationController.h"
#include "engine/physics/Joint.h"
#include "game/rider/biker_logic_mecanimBike.h"

namespace {

// Spawns one bike per test and keeps plain pointers to its chassis, rider and animator. Tests
// either call the rider's frame step alone, for exact arithmetic, or run the whole scene with
// step().
class Rider : public sltest::MotorbikeFixture {
protected:
    game::biker_logic_mecanimBike* rider = nullptr;
    sl::AnimationController* anim = nullptr;
    sl::SceneObject* root = nullptr;

    void SetUp() override {
        MotorbikeFixture::SetUp();
        spawnBike(5);
        root = &bike->object();
        // The ragdoll is launched only for a chassis with the right name, so the crash test
        // depends on this rename; "Bike5" is shown further down to launch nothing.
        root->setName("rigid_bike");
        rider = root->findComponentInChildren<game::biker_logic_mecanimBike>();
        ASSERT_NE(rider, nullptr);
        anim = rider->myAnimator.get();
        ASSERT_NE(anim, nullptr);
    }
    // The rider's frame step alone, with a frame time of `seconds` (no physics step moves the chassis).
    void frameOnly(float seconds) {
        runtime.time().frameDelta = seconds;
        rider->onFrame();
    }
    // Destroyed objects can still be in the scene's list, so they are skipped. The "(Clone)"
    // suffix is what spawning adds to the template's name.
    int ragdollCopies() const {
        int n = 0;
        for (const auto& o : scene->objects())
            if (!o->destroyed() && o->name() == "char_ragDoll(Clone)")
                ++n;
        return n;
    }
    // The path starts at the rider's own transform and must exist, as the result is dereferenced
    // directly. Bones that are switched off are found too, which the crash test relies on.
    sl::Transform& bone(const char* path) { return *rider->transform().find(path); }
};

TEST_F(Rider, LeanAndMoveAlongApproachTheInputsAndRelax) {
    // Rates are per second and the frame is 1/60 s, so steering may move lean by 8/60 = 0.133. An
    // input of 0.05 is nearer than that and is met exactly. In the combined row steering first
    // reaches 0.1, then the side shift adds 6/60 = 0.1, giving 0.2.
    struct Case {
        const char* what;
        float horizontal, hms, vertical, lean0, move0, lean, move;
    } cases[] = {
        {"steer right from centre: 8 per second", 1, 0, 0, 0, 0, 8 / 60.0f, 0},
        {"never past the input", 0.05f, 0, 0, 0, 0, 0.05f, 0},
        {"beyond the input jumps back", -0.5f, 0, 0, -0.9f, 0, -0.5f, 0},
        {"steering then side shift, both on lean", 0.1f, 1, 0, 0, 0, 0.1f + 6 / 60.0f, 0},
        {"throttle: 3 per second", 0, 0, 1, 0, 0, 0, 3 / 60.0f},
        {"released lean relaxes and stays near zero", 0, 0, 0, 0.01f, 0, 0.01f, 0},
        {"released lean from 0.5", 0, 0, 0, 0.5f, 0, 0.4f, 0},
        {"released moveAlong from -0.5: 2 per second", 0, 0, 0, 0, -0.5f, 0, -0.5f + 2 / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->Horizontal = c.horizontal;
        hub->HorizontalMassShift = c.hms;
        hub->Vertical = c.vertical;
        // Both values are set again for each row, so no row inherits the result of the one before.
        rider->bikerLeanAngle = c.lean0;
        rider->bikerMoveAlong = c.move0;
        frameOnly(1.0f / 60.0f);
        EXPECT_NEAR(rider->bikerLeanAngle, c.lean, 1e-5f);
        EXPECT_NEAR(rider->bikerMoveAlong, c.move, 1e-5f);
        if (c.lean != 0.0f) {
            EXPECT_NEAR(anim->getFloat("lean"), c.lean, 1e-5f);
        }
    }
}

TEST_F(Rider, SpeedLayersFollowTheRoundedSpeed) {
    // The slow layer's weight is 1 - speed / 15, so 7.5 km/h gives 0.5 and 15 gives 0. In reverse
    // the parameter is speed / 3 and playback is the same figure held at 1: 6 km/h gives 2 and 1,
    // while 1.5 gives 0.5 for both.
    struct Case {
        const char* what;
        float kmh;
        bool reverse;
        float bikeSpeed, slowWeight, reverseWeight, playback, reverseParam;
    } cases[] = {
        {"standing", 0, false, 0, 1, 0, 1, 0},
        {"7.5 km/h: half the slow layer", 7.5f, false, 7.5f, 0.5f, 0, 1, 0},
        {"exactly 15 km/h is still slow", 15, false, 15, 0, 0, 1, 0},
        {"15.1 km/h is fast", 15.1f, false, 15.1f, 0, 0, 1, 0},
        {"reversing at 6: parameter 2, playback 1", 6, true, 6, 0, 1, 1, 2},
        {"reversing at 1.5: playback 0.5", 1.5f, true, 1.5f, 0, 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0.77 is not an expected weight in any row, so a layer the rider failed to write would be
        // noticed.
        anim->setLayerWeight(3, 0.77f);
        body->setVelocity(glm::vec3(0, 0, c.kmh / 3.6f));
        game::pro_bike5Bike::isReverseOn = c.reverse;
        game::pro_bike5Bike::bikeSpeed = c.bikeSpeed;
        frameOnly(0.02f);
        EXPECT_NEAR(anim->layerWeight(3), c.slowWeight, 1e-4f);
        EXPECT_NEAR(anim->layerWeight(2), c.reverseWeight, 1e-6f);
        EXPECT_NEAR(anim->speed, c.playback, 1e-6f);
        EXPECT_NEAR(anim->getFloat("reverseSpeed"), c.reverseParam, 1e-6f);
    }
    // Reverse switched off at a standstill: layer 2 and the playback speed stay until the bike is fast.
    game::pro_bike5Bike::isReverseOn = false;
    // These checks lean on the last row above, which left layer 2 at 1 and playback at 0.5;
    // reordering the rows would change what is expected here.
    body->setVelocity(glm::vec3(0.0f));
    frameOnly(0.02f);
    EXPECT_EQ(anim->layerWeight(2), 1.0f);
    EXPECT_NEAR(anim->speed, 0.5f, 1e-6f);
    // Rolled 12 degrees at 3 km/h: the slow layer is not touched.
    root->transform().setLocalEulerAngles({0, 0, 12});
    body->setVelocity(glm::vec3(0, 0, 3 / 3.6f));
    // At 3 km/h an upright bike would get 1 - 3/15 = 0.8, so finding 0.33 again shows that the
    // layer was left alone.
    anim->setLayerWeight(3, 0.33f);
    frameOnly(0.02f);
    EXPECT_NEAR(anim->layerWeight(3), 0.33f, 1e-6f);
    // Half-even rounding of the speed: 12.5 tenths make 1.2 km/h, 13.5 make 1.4.
    EXPECT_FLOAT_EQ(game::roundedSpeed({0, 0, 12.5f / 36.0f}), 1.2f);
    // The argument is in metres per second: 13.5/36 = 0.375 m/s is 1.35 km/h. A tie goes to the
    // even tenth, so 13.5 goes up to 14 while 12.5 goes down to 12; rounding halves up would give
    // 1.3 for the first.
    EXPECT_FLOAT_EQ(game::roundedSpeed({0, 0, 13.5f / 36.0f}), 1.4f);
}

TEST_F(Rider, LooksAtThePointOfInterestWhenNear) {
    sl::SceneObject& poi = scene->createObject("poi");
    rider->poi01 = &poi.transform();
    rider->distanceToPoi = 5.0f;
    // The distance is measured from the rider's own transform. 4.9 m is inside the limit of 5 and
    // 5.1 m is outside, where the look target falls back to camPoint within the same frame.
    poi.transform().setPosition(rider->transform().position() + glm::vec3(0, 0, 4.9f));
    frameOnly(0.02f);
    EXPECT_EQ(rider->lookPoint.get(), &poi.transform());
    poi.transform().setPosition(rider->transform().position() + glm::vec3(0, 0, 5.1f));
    frameOnly(0.02f);
    EXPECT_EQ(rider->lookPoint.get(), rider->camPoint.get());
}

TEST_F(Rider, CrashSwapsToOneRagdollInThePoseAndRestartBringsTheRiderBack) {
    step(10);
    // Taken by value before the crash, so it still holds the riding pose when the copy is compared
    // with it.
    const glm::quat forearm = bone("root/Hips/Spine/Chest/rShoulder/rArm/rForearm").localRotation();
    bike->crashed = true;
    frameOnly(0.02f);
    ASSERT_EQ(ragdollCopies(), 1);
    EXPECT_TRUE(rider->ragdollLaunched);
    EXPECT_FALSE(bone("root/Hips").object().activeSelf());
    sl::SceneObject* copy = runtime.scenes().find("char_ragDoll(Clone)");
    ASSERT_NE(copy, nullptr);
    const glm::quat copied = copy->transform().find("root/Hips/Spine/Chest/rShoulder/rArm/rForearm")->localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(copied, forearm)), 0.9999f) << "the ragdoll starts in the rider's pose";
    EXPECT_NEAR(glm::distance(copy->transform().position(), rider->transform().position()), 0.0f, 1e-4f);
    step(20); // still crashed: no second copy
    EXPECT_EQ(ragdollCopies(), 1);

    hub->restartBike = true;
    step(1);
    EXPECT_EQ(ragdollCopies(), 0);
    EXPECT_TRUE(bone("root/Hips").object().activeSelf());
    EXPECT_FALSE(rider->ragdollLaunched);
    // Five more steps with the button released show that the restart also ended the crash: a crash
    // still standing with ragdollLaunched cleared would launch another copy.
    hub->restartBike = false;
    step(5);
    EXPECT_EQ(ragdollCopies(), 0);
}

TEST_F(Rider, AnotherChassisNameNeverLaunchesTheRagdoll) {
    root->setName("Bike5");
    bike->crashed = true;
    step(3);
    EXPECT_EQ(ragdollCopies(), 0);
    EXPECT_TRUE(bone("root/Hips").object().activeSelf());
}

TEST_F(Rider, HandsReachTheirGripsInThePose) {
    step(30);
    const glm::vec3 rightHand = bone("root/Hips/Spine/Chest/rShoulder/rArm/rForearm/rHand").position();
    const glm::vec3 leftHand = bone("root/Hips/Spine/Chest/lShoulder/lArm/lForearm/lHand").position();
    // Hand and grip are compared in world space within 1 cm; both are carried by the bike, so its
    // movement on the springs does not matter.
    EXPECT_LT(glm::distance(rightHand, rider->IK_rightHandTarget->position()), 0.01f);
    EXPECT_LT(glm::distance(leftHand, rider->IK_leftHandTarget->position()), 0.01f);
}

} // namespace

namespace {

// The committed ragdoll template: the rider's eleven bones each with a body, ten joints, dropped from 2 m with a
// crash's speed onto the ground: it comes to rest within its limits.
TEST_F(Rider, RagdollTemplateFallsAndSettlesWithinItsLimits) {
    auto t = sl::Template::load("templates/char_ragDoll.json");
    ASSERT_TRUE(t) << t.error();
    // The first star opens the load result, which was checked above, and the second reaches the
    // template it holds.
    sl::SceneObject* doll = sl::spawn(**t, *scene, {20, 2.0f, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->name(), "char_ragDoll(Clone)");
    std::vector<sl::RigidBody*> bodies;
    std::vector<sl::Joint*> joints;
    for (const char* path : game::kRiderBones) {
        sl::SceneObject* b = doll->findChild(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_NE(b->findComponent<sl::RigidBody>(), nullptr) << path;
        bodies.push_back(b->findComponent<sl::RigidBody>());
        if (auto* j = b->findComponent<sl::Joint>())
            joints.push_back(j);
    }
    // Eleven bodies linked in one tree need ten joints: one body is the root and hangs from
    // nothing.
    EXPECT_EQ(joints.size(), 10u);
    // One common velocity for the whole doll, about 5.8 m/s, so the joints are not pulled apart
    // before it lands.
    for (sl::RigidBody* b : bodies)
        b->setVelocity({3, 0, 5});
    // Starting from 0 means that angles within their limits, which come out negative below, do not
    // count. A hinge is measured against both of its ends, another joint against its swing limit:
    // a hinge at 125 degrees with an upper limit of 120 is 5 over.
    float worstOver = 0.0f;
    for (int i = 0; i < 250; ++i) {
        step();
        for (const sl::Joint* j : joints) {
            ASSERT_TRUE(j->connected());
            worstOver = std::max(worstOver, j->kind == sl::JointKind::Hinge
                                                ? std::max(j->hingeDegrees() - j->upperLimit, j->lowerLimit - j->hingeDegrees())
                                                : j->swingDegrees() - j->swingLimit);
        }
    }
    EXPECT_LT(worstOver, 10.0f) << "degrees past a limit at worst";
    // Three signs of rest for each body: hardly moving, low enough to be lying down, and not sunk
    // through the ground.
    for (sl::RigidBody* b : bodies) {
        EXPECT_LT(glm::length(b->velocity()), 0.1f) << b->object().path();
        EXPECT_LT(b->transform().position().y, 0.6f) << b->object().path() << " lies on the ground";
        EXPECT_GT(b->transform().position().y, -0.05f) << b->object().path();
    }
}

} // namespace
