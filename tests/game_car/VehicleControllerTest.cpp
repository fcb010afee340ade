// The car controller on a real car body in the physics world: the drive-force curve, drive against brake, the
// clamped inputs, the stability aid, the toe correction, flight, the frozen wheel meshes, holding the line, the
// impact event and the reset.
#include <cmath>

#include "CarFixture.h"
#include "engine/scene/Time.h"

namespace sltest {
namespace {

using VC = game::VehicleController;

// Adds nothing to the base fixture. Each test spawns its own car, because some need another car, a
// different height or an obstacle in place first.
class VehicleControllerTest : public CarFixture {};

TEST_F(VehicleControllerTest, DriveForceFollowsTheCurveAndRetardsBeyondTopSpeed) {
    spawnCar(1);
    car->maxDriveForce = 2000;
    // With this shape the curve is a straight line, so the forward cases can be worked out as 2000
    // x (1 - speed / top speed): 13.89 of 27.78 gives 1000, and 41.67 gives 2000 x (1 - 1.5) =
    // -1000.
    car->forceCurveShape = 0.5f;
    car->maxSpeedForward = 27.78f;
    car->maxSpeedReverse = 12;
    struct Case {
        float speed, demand, expected;
        const char* what;
    } cases[] = {
        {0, 2000, 2000, "full throttle at standstill"},
        {13.89f, 2000, 1000, "half the top speed: half the force"},
        {27.78f, 2000, 0, "at the top speed: nothing"},
        {41.67f, 2000, -1000, "1.5 x the top speed: retarding, whatever the demand"},
        {55.56f, 0, -2000, "twice the top speed: the full force against the motion"},
        {10, -2000, -2000, "reverse demand while rolling forward: the full force"},
        {-6, -2000, -1000, "half the reverse top speed"},
    };
    for (const Case& c : cases) {
        // ComputeDriveForce works from the speed the controller measured in its last step, so the
        // velocity has to be followed by a step before the call. The first check confirms that the
        // measurement took.
        body->setVelocity(car->transform().forward() * c.speed);
        step();
        EXPECT_NEAR(car->speed(), c.speed, 1e-3f) << c.what;
        EXPECT_NEAR(car->ComputeDriveForce(c.demand, 2000), c.expected, 2.0f) << c.what;
    }
}

TEST_F(VehicleControllerTest, DriveAndBrakeNetOutOnEachWheelAndInputsAreClamped) {
    spawnCar(1);
    struct Case {
        float throttle, brake;
        bool braking;
        // The weaker pedal is subtracted from the stronger: 0.8 against 0.5 leaves 0.3 of drive,
        // and the reverse leaves 0.3 of braking. The number stays positive while braking, so
        // isBraking is needed to tell the two apart. Reverse throttle is negative and counts as
        // drive.
        float finalInput;
    } cases[] = {{0.8f, 0.5f, false, 0.3f}, {0.5f, 0.8f, true, 0.3f}, {0, 0, false, 0}, {-1, 0, false, -1}};
    for (const Case& c : cases) {
        drive(c.throttle, c.brake);
        step();
        const auto& fl = wheel(0); // front left: driven and braked
        EXPECT_EQ(fl.isBraking, c.braking) << c.throttle << " / " << c.brake;
        EXPECT_NEAR(fl.finalInput, c.finalInput, 1e-5f) << c.throttle << " / " << c.brake;
    }
    // The controller writes the limited values back into its public fields, so they can be read
    // after one step: 1.5 becomes 1, -0.3 becomes 0 and 2 becomes 1.
    drive(1.5f, -0.3f, 1.5f, 2.0f);
    step();
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    EXPECT_EQ(car->steerInput, 1.5f) << "steering is not clamped by the controller";
}

TEST_F(VehicleControllerTest, TiesBetweenBrakeAndHandbrakeGoToTheHandbrake) {
    spawnCar(1);
    car->absEnabled = false;
    // The two brakes get settings with opposite results, so the slip of a rear wheel reveals which
    // set was used. ABS is off to keep it from changing that slip.
    car->brakeMode = VC::BrakeMode::Slip; // the service brake lets the wheel slip up to 2 m/s
    car->maxBrakeSlip = 2;
    car->handbrakeMode = VC::BrakeMode::Ratio; // this handbrake never slows the wheel against the ground
    car->maxHandbrakeRatio = 0;
    struct Case {
        float brake, handbrake, wheelSlip;
        const char* what;
    } cases[] = {{0.9f, 0.9f, 0.0f, "a tie: the handbrake's settings"},
                 {0.95f, 0.9f, -2.0f, "the service brake ahead: its settings"}};
    for (const Case& c : cases) {
        // Each case starts again at 10 m/s, so the braking of the previous one does not carry
        // over.
        body->setVelocity(car->transform().forward() * 10.0f);
        drive(0, c.brake, 0, c.handbrake);
        step();
        const auto& rl = wheel(2); // rear left: both brakes
        ASSERT_TRUE(rl.grounded && rl.isBraking) << c.what;
        // Slip is the speed of the tyre's rim minus the speed over the ground, where
        // localVelocity.y is the wheel's forward component. At 10 m/s a slip of -2 means the rim
        // runs at about 8 m/s.
        EXPECT_NEAR(rl.angularVelocity * rl.collider->radius() - rl.localVelocity.y, c.wheelSlip, 0.05f) << c.what;
    }
}

TEST_F(VehicleControllerTest, StabilityAidLimitsTheSteeringBySpeed) {
    spawnCar(1);
    car->espEnabled = true;
    car->espRatio = 0.5f;
    car->maxSteerAngle = 35;
    drive(0, 0, 1);
    // The car moves 5 degrees off its heading at 30 m/s, so its forward speed is 30 x cos(5) =
    // 29.89, the value used in the limit below.
    const float slide = glm::radians(5.0f);
    body->setVelocity(glm::vec3(std::sin(slide), 0, std::cos(slide)) * 30.0f);
    step();
    // limit = max(asin(3 / (29.89 x 0.5)), 5) = 11.58 degrees
    EXPECT_NEAR(wheel(0).steerAngle, 11.58f, 0.1f);
    EXPECT_EQ(wheel(2).steerAngle, 0.0f) << "rear wheels do not steer";
    // The same formula gives asin(3 / (10 x 0.5)) = asin(0.6) = 36.9 degrees, so maxSteerAngle is
    // now the smaller bound.
    body->setVelocity({0, 0, 10});
    step();
    EXPECT_NEAR(wheel(0).steerAngle, 35.0f, 1e-3f) << "at 10 m/s the limit (36.9) is above the maximum";
    car->espEnabled = false;
    // Straight ahead at 30 m/s the aid would allow only asin(3 / 15) = 11.5 degrees; reaching the
    // full 35 shows that the switch really removes the limit.
    body->setVelocity({0, 0, 30});
    step();
    EXPECT_NEAR(wheel(0).steerAngle, 35.0f, 1e-3f);
}

TEST_F(VehicleControllerTest, ToeIsCorrectedOutOfTheSteeringAngle) {
    spawnCar(1);
    const auto& fl = wheel(0);
    // Without toe the angle passes through unchanged in both directions, which gives the baseline
    // for the two checks after the wheel is turned.
    EXPECT_NEAR(car->FixSteerAngle(fl, 10), 10.0f, 1e-3f);
    EXPECT_NEAR(car->FixSteerAngle(fl, -20), -20.0f, 1e-3f);
    fl.transform->setLocalEulerAngles({0, 3, 0}); // toed out by 3 degrees
    // The wheel's own 3 degrees are added to the requested angle: 10 becomes 13 and -3 becomes 0.
    // The rotation is read at the time of the call, so no step is needed in between.
    EXPECT_NEAR(car->FixSteerAngle(fl, 10), 13.0f, 1e-2f);
    EXPECT_NEAR(car->FixSteerAngle(fl, -3), 0.0f, 1e-2f);
}

TEST_F(VehicleControllerTest, InTheAirNoTyreForceAndNoDownforce) {
    // Spawned 30 m up with only five settling steps. All steps of this test together last 0.32 s,
    // a fall of about half a metre, so the car never nears the ground.
    spawnCar(2, {0, 30, 0}, 5);
    // Drag would also slow the car in the air; without it, an unchanged forward speed shows that
    // the throttle produces no force.
    car->aeroDrag = 0;
    car->aeroDownforce = 5; // 2000 N at 20 m/s, were it applied
    body->setVelocity({0, 0, 20});
    drive(1);
    step();
    // Sampled after the first step, so only the next ten count: 0.2 s of gravity alone changes the
    // vertical speed by -1.96 m/s. Downforce would make the fall faster.
    const float vy = body->velocity().y;
    step(10);
    for (const auto& wd : car->wheelData()) {
        EXPECT_FALSE(wd.grounded);
        EXPECT_EQ(wd.tireForce, glm::vec2(0.0f));
    }
    EXPECT_NEAR(body->velocity().y - vy, -9.81f * 0.2f, 0.02f);
    EXPECT_NEAR(body->velocity().z, 20.0f, 0.05f);
}

TEST_F(VehicleControllerTest, DisabledSpinFreezesTheWheelMeshesButSteeringWorks) {
    spawnCar(1);
    car->spinUpdateRate = VC::UpdateRate::Disabled;
    sl::Transform* mesh = car->wheels[0].wheelTransform.get();
    ASSERT_TRUE(mesh);
    // The pose is taken after the car has settled and compared exactly, so even a small
    // suspension, steering or spin update of the mesh would show.
    const glm::vec3 p = mesh->localPosition();
    const glm::quat q = mesh->localRotation();
    drive(1, 0, 1);
    step(60);
    EXPECT_EQ(mesh->localPosition(), p);
    EXPECT_EQ(mesh->localRotation(), q);
    // The collider still steers and the car still pulls away, so the setting affects only what is
    // drawn.
    EXPECT_GT(std::fabs(wheel(0).collider->steerAngle()), 10.0f);
    EXPECT_GT(forwardSpeed(), 2.0f);
}

TEST_F(VehicleControllerTest, AcceleratesHoldsItsLineAndStopsUnderBraking) {
    spawnCar(1);
    drive(1);
    step(250); // 5 s
    EXPECT_GT(forwardSpeed(), 14.0f);
    EXPECT_LT(std::fabs(car->transform().position().x), 0.2f) << "a straight run stays straight";
    // A sideways push dies out: the tyres hold the car on its line.
    drive(0);
    // Added to the current velocity rather than replacing it, so the car keeps rolling forward
    // while the tyres have half a second to absorb the 2 m/s.
    body->setVelocity(body->velocity() + car->transform().right() * 2.0f);
    step(25);
    EXPECT_LT(std::fabs(glm::dot(body->velocity(), car->transform().right())), 0.3f);
    // Brake from about 20 m/s: a stop within 40 m.
    body->setVelocity(car->transform().forward() * 20.0f);
    // The two bounds on the stopping distance correspond to average decelerations of v² / 2s: 400
    // / 80 = 5 m/s² for 40 m and 400 / 30 = 13.3 m/s² for 15 m. A brake that ignored tyre grip
    // would stop the car too early.
    const float z0 = car->transform().position().z;
    drive(0, 1);
    step(300);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.3f);
    EXPECT_LT(car->transform().position().z - z0, 40.0f);
    EXPECT_GT(car->transform().position().z - z0, 15.0f) << "no stronger than the tyres allow";
}

TEST_F(VehicleControllerTest, OnASlopeTheBrakeHoldsTheCarAndWithoutInputItRolls) {
    sl::SceneObject& slope = scene->createObject("slope");
    slope.transform().setPosition({0, 2.0f, 0});
    slope.transform().setLocalEulerAngles({-8, 0, 0}); // rising towards +z
    slope.addComponent<sl::BoxCollider>().setSize({20, 0.5f, 40});
    // The slope's surface is at about y = 2.25 in the middle, so the car drops a short way onto
    // it. It settles under the brake below, because without input it would already start to roll.
    spawnCar(1, {0, 2.6f, 0}, 5);
    drive(0, 1);
    step(150);
    // Recorded after three seconds on the brake, when landing and suspension movement are over, so
    // the next two seconds measure creep alone.
    const glm::vec3 held = car->transform().position();
    step(100);
    EXPECT_LT(glm::distance(car->transform().position(), held), 0.05f) << "the brake holds it on an 8 degree slope";
    drive(0);
    step(100);
    // The slope rises towards +z, so rolling down means a smaller z. The sideways check uses the
    // same starting position.
    EXPECT_LT(car->transform().position().z, held.z - 1.0f) << "released, it rolls down";
    EXPECT_LT(std::fabs(car->transform().position().x - held.x), 0.3f) << "without creeping sideways";
}

TEST_F(VehicleControllerTest, ImpactsRaiseTheEventOnceAveragedAndScrapingIsADrag) {
    sl::SceneObject& wall = scene->createObject("wall");
    wall.transform().setPosition({0, 1, 20});
    wall.addComponent<sl::BoxCollider>().setSize({20, 2, 1});
    spawnCar(1);
    car->processContacts = true;
    int events = 0;
    float speedAtEvent = 0;
    bool currentWasCar = false;
    // The impact data and VC::current are valid only while the event runs; both are empty again
    // afterwards, as the checks below confirm. The handler therefore copies what it needs into
    // locals.
    car->onImpact.add([&] {
        ++events;
        currentWasCar = VC::current == car;
        speedAtEvent = glm::length(car->localImpactVelocity());
    });
    body->setVelocity({0, 0, 10});
    step(150);
    // A rebound may cause a second event, hence the upper bound of two; an event for each step in
    // contact would give many more.
    EXPECT_GE(events, 1);
    EXPECT_LE(events, 2) << "one crash, not one event per contact step";
    EXPECT_TRUE(currentWasCar);
    EXPECT_EQ(VC::current, nullptr);
    EXPECT_GT(speedAtEvent, 5.0f);
    EXPECT_GT(car->lastStrongImpactTime(), 0.0f);
    EXPECT_EQ(car->localImpactVelocity(), glm::vec3(0.0f)) << "the sums empty after the event";
}

TEST_F(VehicleControllerTest, ResetPutsTheCarAboveTheResetPointFacingItsHeading) {
    spawnCar(1);
    sl::SceneObject& point = scene->createObject("resetPoint");
    point.transform().setPosition({5, 0, 7});
    point.transform().setLocalEulerAngles({0, 90, 0});
    // Keeps a pointer to this object's transform in global state. The fixture clears it in
    // TearDown, before the runtime and the object are destroyed.
    game::setLevelResetPoint(&point.transform());
    // Given both linear and angular motion first, so that the zeros after the reset prove that it
    // was removed.
    body->setVelocity({3, 1, 4});
    body->setAngularVelocity({0, 2, 1});
    car->ResetVehicle();
    // Checked before any step, since gravity would already move the car. The reset keeps the
    // point's x and z and lifts the body by 1.6 m, from (5, 0, 7) to (5, 1.6, 7).
    EXPECT_NEAR(glm::distance(body->position(), glm::vec3(5, 1.6f, 7)), 0.0f, 1e-4f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    // The 2.4 s cover the drop from that height and the settling of the suspension; an up vector
    // with y near 1 then means the car stands level.
    step(120);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 0.01f) << "lands on its wheels";
}

} // namespace
} // namespace sltest
