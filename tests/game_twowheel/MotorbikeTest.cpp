// The motorbike chassis in the real physics world: speed, wheelie and stoppie, steering, crash and restart,
// reverse, gears, speed rounding, the rear-brake grip loss, the spring changes and the wheel tints.
#include <cmath>

#include "MotorbikeFixture.h"
#include "engine/render/MeshDrawer.h"

namespace {

using sltest::MotorbikeFixture;
using Motorbike = MotorbikeFixture;
using game::pro_bike5Bike;

TEST_F(Motorbike, AcceleratesAndSettlesAtATopSpeed) {
    spawnBike(5);
    hub->Vertical = 0.8f;
    step(250);
    const float early = pro_bike5Bike::bikeSpeed;
    EXPECT_GT(early, 30.0f);
    step(1500);
    const float late = pro_bike5Bike::bikeSpeed;
    step(100);
    EXPECT_GT(late, early + 10.0f);
    EXPECT_NEAR(pro_bike5Bike::bikeSpeed, late, 1.0f); // the speed-squared drag holds it
    EXPECT_LT(late, 150.0f);
    EXPECT_FALSE(bike->crashed);
}

TEST_F(Motorbike, FullThrottleLiftsTheFrontWheelUnlessStabilityAssistIsOn) {
    for (bool esp : {false, true}) {
        SCOPED_TRACE(esp ? "with ESP" : "without ESP");
        hub->Vertical = 0.0f;
        hub->ESPMode = esp;
        spawnBike(5);
        hub->Vertical = 1.0f;
        bool frontLifted = false;
        float mostNoseUp = 0.0f; // degrees
        for (int i = 0; i < 80; ++i) {
            step();
            frontLifted |= bike->frontWheelInAir();
            if (pitch() > 200.0f)
                mostNoseUp = std::max(mostNoseUp, 360.0f - pitch());
        }
        EXPECT_EQ(frontLifted, !esp);
        if (esp)
            EXPECT_LT(mostNoseUp, 1.5f);
        else
            EXPECT_GT(mostNoseUp, 6.0f);
        // Full throttle either way: 1.2 × the torque and angular drag 20.
        EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque(), bike->EngineTorque * 1.2f);
        EXPECT_FLOAT_EQ(body->angularDrag(), 20.0f);
        scene->destroy(bike->object());
    }
}

TEST_F(Motorbike, ThrottlePointNineIsNotFullThrottle) {
    spawnBike(6);
    hub->Vertical = 0.9f;
    step();
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque(), bike->EngineTorque * 0.9f);
    EXPECT_NE(body->angularDrag(), 20.0f);
    EXPECT_FLOAT_EQ(body->centerOfMass().y, bike->normalCoM);
}

TEST_F(Motorbike, HardFrontBrakingAtSpeedLiftsTheRear) {
    spawnBike(5);
    hub->Vertical = 0.8f;
    step(600);
    ASSERT_GT(pro_bike5Bike::bikeSpeed, 50.0f);
    hub->Vertical = -1.0f;
    bool rearLifted = false;
    float mostNoseDown = 0.0f;
    for (int i = 0; i < 150 && pro_bike5Bike::bikeSpeed > 2.0f; ++i) {
        step();
        rearLifted |= !bike->coll_rearWheel->isGrounded();
        if (pitch() < 90.0f)
            mostNoseDown = std::max(mostNoseDown, pitch());
        EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque(), 0.0f);
    }
    printf("nose down %f\n", mostNoseDown);
    EXPECT_TRUE(rearLifted);
    EXPECT_GT(mostNoseDown, 1.5f);
    EXPECT_LT(pro_bike5Bike::bikeSpeed, 5.0f); // and it stops
    EXPECT_FALSE(bike->crashed);
}

TEST_F(Motorbike, WheelieStiffensTheRearSpringByTheNoseUpAngleUpToItsCap) {
    spawnBike(5, {0, 30, 0}, 1); // in the air, so the attitude set below holds for the step
    sl::WheelCollider& rear = *bike->coll_rearWheel;
    const float normal = static_cast<float>(bike->normalRearSpring());
    struct Case {
        float noseUp; // degrees
        bool esp;
        float extra; // N/m over the normal rate
    };
    for (const Case c :
         {Case{10, false, 5000}, Case{30, true, 15000}, Case{40, false, 20000}, Case{60, false, 20000}}) {
        SCOPED_TRACE(c.noseUp);
        sl::SuspensionSpring spring = rear.suspensionSpring();
        spring.spring = normal;
        rear.setSuspensionSpring(spring);
        body->setRotation(glm::angleAxis(glm::radians(-c.noseUp), glm::vec3(1, 0, 0)));
        body->setAngularVelocity(glm::vec3(0.0f));
        hub->ESPMode = c.esp;
        hub->Vertical = 1.0f;
        step();
        ASSERT_FALSE(bike->crashed);
        EXPECT_NEAR(rear.suspensionSpring().spring, normal + c.extra, 50.0f);
        EXPECT_LE(rear.suspensionSpring().spring, normal + 20000.0f);
    }
    // Off the throttle the rate comes down by 500 a step.
    const float stiff = rear.suspensionSpring().spring;
    hub->Vertical = 0.0f;
    step(4);
    EXPECT_FLOAT_EQ(rear.suspensionSpring().spring, stiff - 2000.0f);
}

TEST_F(Motorbike, FrontBrakingSoftensTheForkAfterwardsAndBrakesNothingInTheAir) {
    spawnBike(6);
    sl::WheelCollider& front = *bike->coll_frontWheel;
    hub->Vertical = -1.0f;
    step();
    EXPECT_TRUE(bike->frontForkBlocked());
    EXPECT_FLOAT_EQ(front.brakeTorque(), bike->frontBrakePower);
    // The first step without front braking drops the fork to 0 and stiffens it by 500 per step from there.
    hub->Vertical = 0.0f;
    step();
    EXPECT_FALSE(bike->frontForkBlocked());
    EXPECT_FLOAT_EQ(front.suspensionSpring().spring, 500.0f);
    step();
    EXPECT_FLOAT_EQ(front.suspensionSpring().spring, 1000.0f);
    // Braking with the front wheel off the ground gives no torque at all and the riding centre of mass.
    body->setPosition(body->position() + glm::vec3(0, 5, 0));
    body->setVelocity(glm::vec3(0.0f));
    hub->Vertical = -1.0f;
    step();
    ASSERT_TRUE(bike->frontWheelInAir());
    EXPECT_EQ(front.brakeTorque(), 0.0f);
    EXPECT_EQ(bike->coll_rearWheel->motorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(body->centerOfMass().y, bike->normalCoM);
    EXPECT_EQ(bike->frontWheelTint(), glm::vec4(0, 0, 0, 1));
}

TEST_F(Motorbike, SteeringFollowsTheSpeedCurve) {
    spawnBike(5);
    // The default curve: 20° at rest falling as 20 - 19·(3u² - 2u³), u = speed / 100, to 1° from 100 km/h.
    for (float kmh : {0.0f, 25.0f, 50.0f, 100.0f, 140.0f}) {
        const float u = std::min(kmh / 100.0f, 1.0f);
        EXPECT_NEAR(bike->wheelbarRestrictCurve.evaluate(kmh), 20.0f - 19.0f * (3 * u * u - 2 * u * u * u), 1e-4f);
    }
    hub->Horizontal = 0.5f;
    step();
    EXPECT_FLOAT_EQ(bike->coll_frontWheel->steerAngle(), bike->maxSteerAngle() * 0.5f);
    EXPECT_NEAR(bike->maxSteerAngle(), 20.0f, 0.01f);
    // At speed the same input turns the wheel less.
    hub->Horizontal = 0.0f;
    hub->Vertical = 0.8f;
    step(400);
    EXPECT_EQ(bike->coll_frontWheel->steerAngle(), 0.0f); // exactly 0 straightens it
    hub->Horizontal = 0.5f;
    step();
    const float kmh = pro_bike5Bike::bikeSpeed;
    ASSERT_GT(kmh, 40.0f);
    EXPECT_NEAR(bike->coll_frontWheel->steerAngle(), 0.5f * bike->wheelbarRestrictCurve.evaluate(kmh), 1e-3f);
    // And the motorbike turns right.
    const float heading = bike->transform().eulerAngles().y;
    step(50);
    EXPECT_GT(sl::wrapDegrees360(bike->transform().eulerAngles().y - heading), 2.0f);
    EXPECT_LT(sl::wrapDegrees360(bike->transform().eulerAngles().y - heading), 180.0f);
}

TEST_F(Motorbike, CrashBandSetsCrashedAndRestartsStandItUp) {
    spawnBike(7);
    // Tip it over: a roll of 80° is inside bike 7's band [75, 285].
    body->setRotation(glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 0, 1)));
    step();
    EXPECT_TRUE(bike->crashed);
    EXPECT_FLOAT_EQ(body->centerOfMass().y, bike->CoMWhenCrahsed);
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
    hub->Vertical = 1.0f; // no drive while crashed
    step(20);
    EXPECT_EQ(bike->coll_rearWheel->motorTorque(), 0.0f);
    hub->Vertical = 0.0f;
    // Restart: upright where it is, facing its heading, lifted 0.1 m and stopped, on every step it is held.
    body->setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 0, 1)));
    const glm::vec3 where = body->position();
    hub->restartBike = true;
    step();
    EXPECT_FALSE(bike->crashed);
    EXPECT_NEAR(body->position().x, where.x, 0.05f);
    EXPECT_NEAR(body->position().z, where.z, 0.05f);
    EXPECT_NEAR(roll(), 0.0f, 0.5f);
    EXPECT_NEAR(bike->transform().eulerAngles().y, 30.0f, 0.5f);
    hub->restartBike = false;
    step(30);
    EXPECT_FALSE(bike->crashed);
    // Full restart: to the fixed point (0, 1, -11), plus the lift.
    hub->restartBike = hub->fullRestartBike = true;
    step();
    EXPECT_NEAR(body->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->position().z, -11.0f, 1e-3f);
    EXPECT_NEAR(body->position().y, 1.1f, 0.02f);
    EXPECT_NEAR(bike->transform().eulerAngles().y, 0.0f, 0.01f);
    // A full restart flag alone does nothing.
    hub->restartBike = false;
    step(30);
    EXPECT_GT(glm::distance(body->position(), glm::vec3(0, 1.1f, -11)), 0.05f);
}

TEST_F(Motorbike, ReverseIsTakenOnlyAtRestAndStaysPendingWhileMoving) {
    spawnBike(5);
    hub->Vertical = 0.5f;
    step(100);
    hub->Vertical = 0.0f;
    hub->reverse = true; // asked while rolling
    step(5);
    EXPECT_TRUE(hub->reverse);
    EXPECT_FALSE(pro_bike5Bike::isReverseOn);
    hub->Vertical = -1.0f; // brake to a stop
    for (int i = 0; i < 300 && hub->reverse; ++i)
        step();
    EXPECT_FALSE(hub->reverse); // taken once at rest
    EXPECT_TRUE(pro_bike5Bike::isReverseOn);
    EXPECT_EQ(pro_bike5Bike::bikeSpeed, 0.0f);
    // In reverse, throttle drives backwards with -EngineTorque × V / 10 at rest, weakening by 50 per km/h.
    // (Reverse throttle does not release the front brake: a coasting step between them does.)
    hub->Vertical = 0.0f;
    step();
    hub->Vertical = 1.0f;
    step();
    EXPECT_NEAR(bike->coll_rearWheel->motorTorque(), -bike->EngineTorque / 10.0f, 1e-3f);
    step(100);
    EXPECT_LT(forwardSpeed(), -0.02f);
    EXPECT_NEAR(bike->coll_rearWheel->motorTorque(), 50.0f * pro_bike5Bike::bikeSpeed - bike->EngineTorque / 10.0f,
                1e-3f);
}

TEST_F(Motorbike, GearTableShiftsUpToTheLowestAndDownToTheHighestFittingGear) {
    spawnBike(5, {0, 20, 0}, 1);
    bike->setEnabled(false); // drive the gearbox by hand
    body->setKinematic(true); // hold it in the air
    sl::WheelCollider& rear = *bike->coll_rearWheel;
    rear.setWheelDampingRate(0.0f);
    rear.setMotorTorque(30.0f);
    while (rear.rpm() < 300.0f)
        step();
    rear.setMotorTorque(0.0f);
    const float r = rear.rpm();
    const std::vector<float>& ratio = bike->GearRatio; // 18, 13, 10, 8, 6.6; shift at 9000 and 3500
    struct Case {
        float engineRpm;
        int gearBefore;
    };
    for (const Case c : {Case{9000, 0}, Case{9500, 2}, Case{3500, 4}, Case{3000, 0}, Case{6000, 2}}) {
        pro_bike5Bike::EngineRPM = c.engineRpm;
        bike->CurrentGear = c.gearBefore;
        bike->ShiftGears();
        int expected = c.gearBefore;
        if (c.engineRpm >= bike->MaxEngineRPM)
            for (int i = 0; i < 5; ++i)
                if (r * ratio[i] < bike->MaxEngineRPM) {
                    expected = i;
                    break;
                }
        if (c.engineRpm <= bike->MinEngineRPM)
            for (int j = 4; j >= 0; --j)
                if (r * ratio[j] > bike->MinEngineRPM) {
                    expected = j;
                    break;
                }
        EXPECT_EQ(bike->CurrentGear, expected) << "engine " << c.engineRpm << " from gear " << c.gearBefore;
    }
    // With these revolutions: up goes to first gear (r × 18 < 9000 for r near 300), down to second.
    EXPECT_LT(r * ratio[0], 9000.0f);
    pro_bike5Bike::EngineRPM = 3000.0f;
    bike->CurrentGear = 0;
    bike->ShiftGears();
    EXPECT_EQ(bike->CurrentGear, r * ratio[1] > 3500.0f ? 1 : 0);
}

TEST_F(Motorbike, RidingShiftsThroughTheGearsAndBackDown) {
    spawnBike(5);
    hub->Vertical = 0.8f;
    int highest = 0;
    for (int i = 0; i < 900; ++i) {
        const int before = bike->CurrentGear;
        step();
        EXPECT_LE(bike->CurrentGear, before + 4);
        highest = std::max(highest, bike->CurrentGear);
    }
    EXPECT_GE(highest, 2);
    hub->Vertical = -1.0f;
    step(400);
    EXPECT_LT(bike->CurrentGear, highest);
}

TEST_F(Motorbike, SpeedRoundsTenthsHalfToEven) {
    EXPECT_FLOAT_EQ(pro_bike5Bike::roundTenths(12.5f), 1.2f);
    EXPECT_FLOAT_EQ(pro_bike5Bike::roundTenths(13.5f), 1.4f);
    EXPECT_FLOAT_EQ(pro_bike5Bike::roundTenths(12.6f), 1.3f);
    EXPECT_FLOAT_EQ(pro_bike5Bike::roundTenths(0.4f), 0.0f);
    spawnBike(5);
    hub->Vertical = 0.5f;
    step(60);
    const float v = glm::length(body->velocity());
    step(0);
    EXPECT_NEAR(pro_bike5Bike::bikeSpeed, std::nearbyint(v * 36.0f) * 0.1f, 0.2f);
}

TEST_F(Motorbike, RearGripLossReachesItsCapAfter36StepsAtRest) {
    spawnBike(6);
    hub->rearBrakeOn = true;
    step(35);
    EXPECT_NEAR(bike->rearGripLoss(), 0.875f, 1e-4f);
    step();
    EXPECT_NEAR(bike->rearGripLoss(), 0.9f, 1e-5f);
    step(10);
    EXPECT_NEAR(bike->rearGripLoss(), 0.9f, 1e-5f);
    EXPECT_NEAR(bike->coll_rearWheel->sidewaysFriction().stiffness, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->brakeTorque(), bike->frontBrakePower * 0.5f);
    EXPECT_EQ(bike->rearWheelTint(), glm::vec4(1, 0, 0, 1));
    // Released, the grip comes back by 0.05 a step.
    hub->rearBrakeOn = false;
    step(10);
    EXPECT_NEAR(bike->rearGripLoss(), 0.4f, 1e-4f);
    EXPECT_NEAR(bike->coll_frontWheel->sidewaysFriction().stiffness, 0.6f, 1e-4f);
}

TEST_F(Motorbike, WheelRenderersShowDriveAndBrakeTints) {
    spawnBike(6);
    // The wheel models' first renderer (the tyre) carries the tint.
    sl::MeshDrawer* frontTyre = bike->meshFrontWheel->findComponentInChildren<sl::MeshDrawer>(true);
    sl::MeshDrawer* rearTyre = bike->meshRearWheel->findComponentInChildren<sl::MeshDrawer>(true);
    ASSERT_NE(frontTyre, nullptr);
    ASSERT_NE(rearTyre, nullptr);
    sl::MeshDrawer& front = *frontTyre;
    sl::MeshDrawer& rear = *rearTyre;
    front.material.color = rear.material.color = glm::vec4(1.0f);
    const glm::vec4 black(0, 0, 0, 1), green(0, 1, 0, 1), red(1, 0, 0, 1);
    struct Case {
        const char* what;
        float vertical;
        bool rearBrake;
        glm::vec4 front, rear;
    };
    for (const Case& c : {Case{"coasting", 0.0f, false, black, black}, Case{"throttle", 0.5f, false, black, green},
                          Case{"front brake", -1.0f, false, red, black},
                          Case{"throttle and rear brake", 0.5f, true, black, red},
                          Case{"coasting again", 0.0f, false, black, black}}) {
        SCOPED_TRACE(c.what);
        hub->Vertical = c.vertical;
        hub->rearBrakeOn = c.rearBrake;
        step();
        EXPECT_EQ(front.material.color, c.front);
        EXPECT_EQ(rear.material.color, c.rear);
        EXPECT_EQ(bike->frontWheelTint(), c.front);
        EXPECT_EQ(bike->rearWheelTint(), c.rear);
    }
}

TEST_F(Motorbike, CreationScalesTorquesAndReadsTheSprings) {
    spawnBike(7, {0, 0.8f, 0}, 0);
    EXPECT_FLOAT_EQ(bike->EngineTorque, 14.0f * 20.0f);
    EXPECT_FLOAT_EQ(bike->frontBrakePower, 130.0f * 30.0f);
    EXPECT_EQ(bike->normalRearSpring(), 30000);
    EXPECT_NEAR(bike->wheelbase(), 1.56f, 1e-5f);
    EXPECT_TRUE(body->interpolate());
    EXPECT_FLOAT_EQ(body->centerOfMass().y, bike->normalCoM);
}

} // namespace

namespace {

// The tensor a plain body gets from the same solid colliders and mass, with its centre of mass left alone.
glm::vec3 collidersTensor(sl::Scene& scene, const sl::SceneObject& bike, float mass) {
    sl::SceneObject& copy = scene.createObject("tensorReference");
    copy.transform().setPosition({50, 5, 50});
    for (const sl::BoxCollider* box : bike.findComponents<sl::BoxCollider>()) {
        auto& c = copy.addComponent<sl::BoxCollider>();
        c.setSize(box->size());
        c.setCenter(box->center());
    }
    auto& rb = copy.addComponent<sl::RigidBody>();
    rb.setMass(mass);
    return rb.inertiaTensor();
}

TEST_F(Motorbike, CreationKeepsTheCollidersInertiaTensorAcrossTheCentreOfMassCommit) {
    for (int n : {5, 6, 7}) {
        SCOPED_TRACE("motorbike " + std::to_string(n));
        spawnBike(n, {10.0f * static_cast<float>(n), 0.8f, 0}, 0);
        const glm::vec3 expected = collidersTensor(*scene, bike->object(), body->mass());
        EXPECT_NEAR(body->centerOfMass().y, bike->normalCoM, 1e-6f); // committed far below the chassis box
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(body->inertiaTensor()[a], expected[a], 1e-3f * expected[a]);
        // A box of the chassis' proportions: turning about its length (roll) is the easiest.
        EXPECT_LT(body->inertiaTensor().z, body->inertiaTensor().x);
        // Later moves of the centre of mass (every step of a ride) leave it alone too.
        hub->Vertical = 1.0f;
        step(30);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(body->inertiaTensor()[a], expected[a], 1e-3f * expected[a]);
        hub->Vertical = 0.0f;
    }
}

} // namespace
