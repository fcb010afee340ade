/*
 * Checks the sounds, skid marks, dashboard and chase camera that go with a ride, by setting the
 * values they read and comparing the results with worked numbers. Tests that need exact inputs
 * write them straight to the chassis, hub or component, with time paused where the chassis would
 * overwrite them; the brake slide is ridden in physics steps instead. Engine speed, road speed and
 * the immediate drawing layer are shared, not owned by one bike, so a test sets or clears what it
 * depends on. The lookup helpers need spawnBike to have run first.
 */
#include <gtest/gtest.h>

#include "MotorbikeFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalBatch.h"
#include "engine/render/ImmediateLayer.h"
#include "engine/render/MeshDrawer.h"
#include "game/rider/Speedometer.h"
#include "game/rider/camSwitcher.h"
#include "game/twowheel/controlHub.h"
#include "game/rider/bike_soundBike.h"
#include "game/rider/skidMarksBike.h"
#include "game/rider/skidMarksDestroyBike.h"

namespace {

class RiderEffects : public sltest::MotorbikeFixture {
protected:
    // Audio starts before the base fixture and stops after it, so the base sets up and tears down
    // while the audio system exists. If the start fails, the assertion leaves SetUp at once and
    // the test body does not run.
    void SetUp() override {
        ASSERT_TRUE(sl::AudioSystem::init(sl::AudioSystem::Mode::Null).ok());
        MotorbikeFixture::SetUp();
    }
    void TearDown() override {
        MotorbikeFixture::TearDown();
        sl::AudioSystem::shutdown();
    }
    game::bike_soundBike* sound() const { return bike->object().findComponent<game::bike_soundBike>(); }
    game::skidMarksBike* emitter() const { return bike->object().findComponent<game::skidMarksBike>(); }
    game::skidMarksDestroyBike* marks() const {
        return bike->object().transform().find("SkidMark")->object().findComponent<game::skidMarksDestroyBike>();
    }
    // Frames with the game paused: the chassis does not step, so the test sets what the effects read.
    void pausedFrames(int n) {
        // Nothing here puts the scale back, so time stays paused for the rest of the test.
        runtime.time().timeScale = 0.0f;
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }
};

TEST_F(RiderEffects, EnginePitchAndVolumeFollowTheRevolutions) {
    spawnBike(5);
    game::bike_soundBike* s = sound();
    ASSERT_TRUE(s);
    sl::AudioSource* engine = s->engineSource();
    sl::AudioSource* high = s->highRPMAudio.get();
    ASSERT_TRUE(engine && high && engine != high);
    // With f as the magnitude of the fraction, the engine source has pitch 1 + f and volume 1 - f,
    // and the high source has f for both. Volumes are held within 0 to 1, pitches are not: at 1.3
    // the engine volume of -0.3 becomes 0 while its pitch reaches 2.3.
    struct Case {
        float fraction;              // EngineRPM / MaxEngineRPM
        float enginePitch, engineVolume, highPitch, highVolume;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, 1.5f, 0.5f, 0.5f, 0.5f},
        {1.0f, 2.0f, 0.0f, 1.0f, 1.0f},
        {-0.25f, 1.25f, 0.75f, 0.25f, 0.25f}, // reversing: by magnitude
        {1.3f, 2.3f, 0.0f, 1.3f, 1.0f},       // above the maximum: the negative volume is held at silence
    };
    for (const Case& c : cases) {
        game::pro_bike5Bike::EngineRPM = c.fraction * bike->MaxEngineRPM;
        pausedFrames(1);
        EXPECT_NEAR(engine->pitch(), c.enginePitch, 1e-4f) << c.fraction;
        EXPECT_NEAR(engine->volume(), c.engineVolume, 1e-4f) << c.fraction;
        EXPECT_NEAR(high->pitch(), c.highPitch, 1e-4f) << c.fraction;
        EXPECT_NEAR(high->volume(), c.highVolume, 1e-4f) << c.fraction;
    }
}

TEST_F(RiderEffects, GearChangesClickOnceAndTheRestartPlaysTheStartEveryFrameItIsHeld) {
    spawnBike(6);
    game::bike_soundBike* s = sound();
    sl::AudioSource* engine = s->engineSource();
    // Later counts are taken relative to this one, so the test does not depend on how many
    // one-shot sounds the spawn left playing.
    const int atStart = engine->onceSoundsPlaying();
    EXPECT_GE(atStart, 1) << "the start sound";
    pausedFrames(3);
    EXPECT_EQ(engine->onceSoundsPlaying(), atStart) << "no click without a gear change";
    // Three frames follow a single change, so a click repeated per frame would show as atStart +
    // 3.
    bike->CurrentGear += 1;
    pausedFrames(3);
    EXPECT_EQ(engine->onceSoundsPlaying(), atStart + 1) << "one click for one change";
    EXPECT_EQ(s->lastGear, bike->CurrentGear);

    // The flag is acted on for as long as it is held, not only when it goes up. The total of
    // atStart + 4 is the earlier click plus three start sounds.
    hub->restartBike = true;
    pausedFrames(3);
    hub->restartBike = false;
    EXPECT_EQ(engine->onceSoundsPlaying(), atStart + 4) << "a start sound in each of the three frames";
    EXPECT_FLOAT_EQ(engine->pitch(), 1.0f);
}

// The skid tests of the sound and the marks, on real wheel colliders.
TEST_F(RiderEffects, SkidTestsAndTheSoundsAlternatingFrontRule) {
    spawnBike(5);
    sl::WheelCollider* rear = bike->coll_rearWheel.get();
    sl::WheelCollider* front = bike->coll_frontWheel.get();
    const float P = bike->frontBrakePower;
    // The rear slides below a stiffness of 0.5, the front skids from a torque of P - 10 upwards,
    // and both need more than 1 km/h. The two answers are independent, as the last row shows.
    // Torques are written relative to P so the rows follow the bike's own brake power.
    struct Case {
        float rearStiffness, frontTorque, speed;
        bool rearSliding, frontSkidding;
    } cases[] = {
        {1.0f, 0.0f, 30.0f, false, false},
        {0.49f, 0.0f, 30.0f, true, false},
        {0.5f, 0.0f, 30.0f, false, false},  // exactly half: no slide
        {0.2f, 0.0f, 1.0f, false, false},   // 1 km/h: nothing
        {1.0f, P - 10.0f, 2.0f, false, true}, // exactly P - 10 at 2 km/h
        {1.0f, P - 10.5f, 2.0f, false, false},
        {0.1f, P, 50.0f, true, true},
    };
    for (const Case& c : cases) {
        // The curve is read, changed in one field and written back whole, which keeps its other
        // values.
        auto curve = rear->sidewaysFriction();
        curve.stiffness = c.rearStiffness;
        rear->setSidewaysFriction(curve);
        front->setBrakeTorque(c.frontTorque);
        game::SkidInputs in{rear, front, P, c.speed};
        EXPECT_EQ(in.rearSliding(), c.rearSliding) << c.rearStiffness << " " << c.speed;
        EXPECT_EQ(in.frontSkidding(), c.frontSkidding) << c.frontTorque << " " << c.speed;
    }

    // A front torque held between P - 10 and P starts the skid sound in one frame and stops it in the next.
    auto curve = rear->sidewaysFriction();
    // Full stiffness keeps the rear out of it, so only the front flag can change below.
    curve.stiffness = 1.0f;
    rear->setSidewaysFriction(curve);
    front->setBrakeTorque(P - 5.0f);
    game::SkidInputs in{rear, front, P, 20.0f};
    bool isRear = false, isFront = false;
    std::vector<bool> flags;
    for (int i = 0; i < 4; ++i) {
        // The running state lives in the caller's two flags, which the function reads and updates;
        // they must be carried from call to call for the alternation to appear. No audio source is
        // passed, since only the flags are tested.
        game::updateSkidSound(in, nullptr, isRear, isFront);
        flags.push_back(isFront);
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));
    // At 1 km/h or less a running skid stops.
    game::updateSkidSound(in, nullptr, isRear, isFront);
    in.speed = 1.0f;
    game::updateSkidSound(in, nullptr, isRear, isFront);
    EXPECT_FALSE(isFront);
}

// A ride with the rear brake locked: the sound starts, marks are laid on the ground behind the bike, pointing
// back along the slide, and the very first qualifying contact only records its place.
TEST_F(RiderEffects, ARearBrakeSlideSoundsAndLaysMarksOnTheGround) {
    spawnBike(5);
    hub->Vertical = 0.9f;
    step(150);
    // Without real speed the locked wheel would give too few contacts, so the test stops here
    // instead of failing later for an unclear reason.
    ASSERT_GT(game::pro_bike5Bike::bikeSpeed, 20.0f);
    hub->Vertical = 0.0f;
    hub->rearBrakeOn = true;
    int qualifying = 0;
    bool heard = false;
    for (int i = 0; i < 120; ++i) {
        step();
        sl::WheelContact h;
        // Repeats the rear slide rule and adds ground contact, giving a count that is independent
        // of the marks. Six contacts, for example, must leave at least five marks; 120 steps are
        // far fewer than the 1500 a mark lives, so none has expired.
        if (bike->coll_rearWheel->sidewaysFriction().stiffness < 0.5f && game::pro_bike5Bike::bikeSpeed > 1.0f &&
            bike->coll_rearWheel->getGroundHit(h))
            ++qualifying;
        heard = heard || sound()->isSkidingRear;
    }
    EXPECT_TRUE(heard) << "the skid sound started";
    ASSERT_GT(qualifying, 5);
    const sl::DecalBatch* batch = marks()->batch();
    ASSERT_TRUE(batch);
    // Steps where the front also skids add front marks; rear marks alone are one fewer than the contacts.
    EXPECT_GE(marks()->liveMarks(), qualifying - 1);
    // The newest decal. The ride goes towards +z, so the way back to the previous mark is -z, with
    // some room for sideways drift.
    const sl::Decal& d = batch->decals.back();
    EXPECT_NEAR(d.position.y, 0.02f, 0.01f) << "on the ground, lifted 2 cm";
    EXPECT_GT(d.normal.y, 0.99f);
    EXPECT_LT(d.forward.z, -0.9f) << "pointing back at the previous mark";
}

TEST_F(RiderEffects, MarksFadeEachStepAndAreGoneAfterTheirLifetime) {
    sl::SceneObject& t = scene->createObject("SkidTemplate");
    sl::SceneObject& mesh = scene->createObject("skidPrefabMesh");
    mesh.transform().setParent(&t.transform());
    mesh.addComponent<sl::MeshDrawer>().material.color = {0.1f, 0.1f, 0.1f, 0.5f};
    auto& life = t.addComponent<game::skidMarksDestroyBike>();
    step();
    life.lay({0, 0.02f, 0}, glm::quat(1, 0, 0, 0), {0, 1, 0});
    step(250);
    life.lay({0, 0.02f, 1}, glm::quat(1, 0, 0, 0), {0, 1, 0});
    step(250);
    // Alpha falls by 0.001 a step from the template's 0.5. The first mark has aged 500 steps and
    // is at 0, the second 250 steps and is at 0.25. The count is asserted first because the
    // colours are read by index, oldest first.
    ASSERT_EQ(life.liveMarks(), 2);
    EXPECT_NEAR(life.markColor(0).a, 0.0f, 1e-4f) << "0.5 after 500 steps";
    EXPECT_NEAR(life.markColor(1).a, 0.25f, 1e-4f) << "each mark fades on its own";
    step(100);
    EXPECT_LT(life.markColor(0).a, 0.0f) << "lowered below 0 until removed";
    // 600 steps have passed since the first mark was laid, so 899 more bring it to 1499, the last
    // step at which it still exists. The second was laid 250 steps later and goes 250 steps later.
    step(1500 - 600 - 1);
    EXPECT_EQ(life.liveMarks(), 2);
    step();
    EXPECT_EQ(life.liveMarks(), 1) << "the first is gone 30 s after it was laid";
    step(250);
    EXPECT_EQ(life.liveMarks(), 0);
}

TEST_F(RiderEffects, DashboardNeedlesTurnInProportionAndTheDialsSitOnScreen) {
    spawnBike(7);
    auto* dash = bike->object().findComponent<game::Speedometer>();
    ASSERT_TRUE(dash);
    // The angle is 135 + 270 x value / full scale, with full scale at 200 for speed and 10000 for
    // revolutions. So 100 gives 270, while 260 would give 486 and is held at 405, and negative
    // values are held at 135.
    struct Case {
        float speed, rpm, speedAngle, rpmAngle;
    } cases[] = {
        {0, 0, 135, 135}, {100, 5000, 270, 270}, {200, 10000, 405, 405}, {260, 12000, 405, 405}, {-3, -10, 135, 135},
    };
    for (const Case& c : cases) {
        dash->speed = c.speed;
        dash->RPM = c.rpm;
        EXPECT_NEAR(dash->speedNeedleAngle(), c.speedAngle, 1e-3f) << c.speed;
        EXPECT_NEAR(dash->rpmNeedleAngle(), c.rpmAngle, 1e-3f) << c.rpm;
    }
    runtime.input().setScreenSize(1280, 720);
    // The layer is a shared instance: quads left from earlier drawing would spoil the count of
    // four.
    sl::ImmediateLayer::instance().clear();
    runtime.drawImmediate();
    const auto& quads = sl::ImmediateLayer::instance().quads();
    ASSERT_EQ(quads.size(), 4u) << "two faces and two needles";
    // A quad's position is where its pivot lies, and the pivot is a fraction of its size, so the
    // low corner is found by stepping back by pivot x size.
    for (const sl::Quad& q : quads) {
        // Every corner of every quad on screen (needles turn about their pivot, within the dial).
        const glm::vec2 lo = q.position - q.pivot * q.size, hi = lo + q.size;
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_GE(lo.y, 0.0f);
        EXPECT_LE(hi.x, 1280.0f);
        EXPECT_LE(hi.y, 720.0f);
    }
    // The speed dial's face: its pivot is its centre, a quarter of the picture from its corner at (0.85 W, 0.8 H).
    EXPECT_NEAR(quads[0].position.x, 0.85f * 1280 + 64, 0.5f);
    // The layout measures down from the top but quads measure up from the bottom: 576 + 64 = 640
    // down is 80 up.
    EXPECT_NEAR(quads[0].position.y, 720 - (0.8f * 720 + 64), 0.5f);
    sl::ImmediateLayer::instance().clear();
}

TEST_F(RiderEffects, BicycleChaseCameraWidensWithThrottleAndRollsATenthOfTheLean) {
    auto& pedals = scene->find("gameScenario")->addComponent<game::controlHub>();
    sl::SceneObject& target = scene->createObject("Target");
    target.transform().setPosition({0, 1, 10});
    auto& cam = scene->createObject("BackCamera").addComponent<sl::Camera>();
    auto& around = scene->createObject("AroundCamera").addComponent<sl::Camera>();
    auto& rig = scene->createObject("CameraRig").addComponent<game::camSwitcher>();
    // The links are set before the first frame, in which the rig picks the back camera and
    // switches the other off.
    rig.backCamera = &cam;
    rig.aroundCamera = &around;
    rig.cameraTarget = &target.transform();
    runtime.time().timeScale = 0.0f; // the test runs the camera step itself
    runtime.frame(sl::Time::kPhysicsStep);
    EXPECT_FALSE(around.enabled());

    const float dt = 0.05f;
    cam.fieldOfView = 85.0f;
    pedals.Vertical = 0.0f;
    rig.cameraStep(dt);
    EXPECT_NEAR(cam.fieldOfView, 84.5f, 1e-4f) << "released at 85: down by 10 degrees a second";
    for (int i = 0; i < 200; ++i)
        rig.cameraStep(dt);
    EXPECT_NEAR(cam.fieldOfView, 60.0f, 10.0f * dt + 1e-4f) << "settles within a step of 60";
    pedals.Vertical = 1.0f;
    for (int i = 0; i < 200; ++i)
        rig.cameraStep(dt);
    // Steps are 10 x 0.05 = 0.5 degrees, and one that would land on the limit is not taken:
    // widening rests at 84.5 and narrowing, below, at 50.5.
    EXPECT_NEAR(cam.fieldOfView, 85.0f - 10.0f * dt, 1e-3f);
    pedals.Vertical = -1.0f;
    for (int i = 0; i < 200; ++i)
        rig.cameraStep(dt);
    EXPECT_NEAR(cam.fieldOfView, 50.0f + 10.0f * dt, 1e-3f);

    // Behind the target, at its height plus `height`, looking down by height x 10 degrees.
    for (int i = 0; i < 400; ++i)
        rig.cameraStep(dt);
    EXPECT_NEAR(cam.transform().position().z, 10.0f - rig.dist, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, 1.0f + rig.height, 0.05f);
    EXPECT_NEAR(cam.transform().eulerAngles().x, rig.height * 10.0f, 0.01f);

    // Angles above 180 count as negative leans, so 340 is -20 and gives -2. The row order matters:
    // the 0 row expects the -2 left by the row before it. One step per row is enough, as the roll
    // is not smoothed.
    struct Case {
        float targetRoll, cameraRoll;
    } cases[] = {{20, 2}, {340, -2}, {0, -2} /* 0 keeps the last */, {90, 9}};
    for (const Case& c : cases) {
        target.transform().setEulerAngles({0, 0, c.targetRoll});
        rig.cameraStep(dt);
        EXPECT_NEAR(rig.currentTargetAngle, c.cameraRoll, 1e-3f) << c.targetRoll;
    }
}

} // namespace
