// Trigger and collision hooks: the enter/stay/exit sequence, collision begin with its normal and closing
// velocity, who receives them, their order, and destruction from inside a hook.
#include <string>

#include "PhysicsFixture.h"
#include "Recorder.h"

namespace {

using sltest::Journal;
using sltest::PhysicsFixture;
using ContactTest = PhysicsFixture;

// Writes every contact hook as "<label>.<hook>:<other object>".
class ContactProbe : public sl::Component {
public:
    explicit ContactProbe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    Journal* journal;
    std::string label;
    sl::Collision lastBegin;
    bool destroyOtherOnEnter = false;

    void onEnterTrigger(sl::Collider& other) override {
        note("enter", other);
        if (destroyOtherOnEnter)
            other.scene().destroy(other.object());
    }
    void onStayInTrigger(sl::Collider& other) override { note("stay", other); }
    void onLeaveTrigger(sl::Collider& other) override { note("exit", other); }
    void onCollisionBegin(const sl::Collision& c) override {
        lastBegin = c;
        note("begin", *c.collider);
    }
    void onCollisionPersist(const sl::Collision& c) override { note("persist", *c.collider); }

private:
    void note(const char* hook, sl::Collider& other) {
        journal->add(label + "." + hook + ":" + other.object().name());
    }
};

TEST_F(ContactTest, TriggerReportsEnterStayOnceAStepThenExitToBothSides) {
    Journal j;
    sl::SceneObject& gate = staticBox("gate", {0, 0, 0}, {1, 4, 4}, true);
    gate.addComponent<ContactProbe>(&j, "gate");
    // A ball (radius 0.25) crossing the 1 m gate at 5 m/s: inside for (1 + 0.5) / 5 = 0.3 s = 15 steps.
    sl::RigidBody& ball = body("ball", {-2, 0, 0}, 1.0f, {0.25f, 0, 0});
    ball.setUseGravity(false);
    ball.setVelocity({5, 0, 0});
    ball.object().addComponent<ContactProbe>(&j, "ball");
    step(50);
    const std::vector<std::string>& seq = j.lines;
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[0], "gate.enter:ball");
    EXPECT_EQ(seq[1], "ball.enter:gate");
    EXPECT_EQ(seq[seq.size() - 2], "gate.exit:ball");
    EXPECT_EQ(seq[seq.size() - 1], "ball.exit:gate");
    // Between them, one stay per step for each side, gate first.
    for (size_t i = 2; i + 2 < seq.size(); ++i)
        EXPECT_EQ(seq[i], i % 2 == 0 ? "gate.stay:ball" : "ball.stay:gate") << i;
    EXPECT_NEAR(j.count("gate.stay:ball"), 14, 1);
    EXPECT_EQ(j.count("gate.stay:ball"), j.count("ball.stay:gate"));
    // The trigger pushed nothing.
    EXPECT_NEAR(ball.velocity().x, 5.0f, 1e-5f);
}

TEST_F(ContactTest, CollisionBeginCarriesNormalClosingVelocityAndTheOtherBody) {
    Journal j;
    sl::SceneObject& floor = ground();
    auto& floorProbe = floor.addComponent<ContactProbe>(&j, "ground");
    sl::RigidBody& ball = body("ball", {0, 0.5f + 0.05f, 0}, 2.0f, {0.5f, 0, 0}); // 5 cm above the ground
    ball.setUseGravity(false);
    ball.setVelocity({0, -4, 0});
    auto& ballProbe = ball.object().addComponent<ContactProbe>(&j, "ball");
    step(3);
    ASSERT_EQ(j.count("ball.begin:ground"), 1);
    ASSERT_EQ(j.count("ground.begin:ball"), 1);
    const sl::Collision& seenByBall = ballProbe.lastBegin;
    EXPECT_EQ(seenByBall.rigidBody, nullptr); // the ground is static
    EXPECT_EQ(seenByBall.object, &floor);
    ASSERT_GE(seenByBall.contactCount(), 1);
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-3f); // from the ground towards the ball
    EXPECT_NEAR(glm::length(seenByBall.relativeVelocity), 4.0f, 1e-3f);
    EXPECT_GT(seenByBall.relativeVelocity.y, 0.0f); // the ground comes up at the ball
    const sl::Collision& seenByGround = floorProbe.lastBegin;
    EXPECT_EQ(seenByGround.rigidBody, &ball);
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -4.0f, 1e-3f);
    // Resting on it afterwards: persist every step, no second begin, and solid contacts have no exit.
    step(5);
    EXPECT_EQ(j.count("ball.begin:ground"), 1);
    EXPECT_GE(j.count("ball.persist:ground"), 4);
}

TEST_F(ContactTest, HooksReachTheBodyObjectForAChildColliderInCreationOrder) {
    Journal j;
    // Two gates the ball enters in the same step; the later-created gate reports second.
    staticBox("gateB", {0, 0, 0.6f}, {1, 1, 1}, true).addComponent<ContactProbe>(&j, "gateB");
    staticBox("gateA", {0, 0, -0.6f}, {1, 1, 1}, true).addComponent<ContactProbe>(&j, "gateA");
    sl::SceneObject& car = scene->createObject("car");
    car.transform().setPosition({-3, 0, 0});
    car.addComponent<ContactProbe>(&j, "car");
    sl::SceneObject& bumper = scene->createObject("bumper", &car.transform());
    bumper.addComponent<sl::BoxCollider>().setSize({0.5f, 0.5f, 2.0f});
    bumper.addComponent<ContactProbe>(&j, "bumper");
    auto& rb = car.addComponent<sl::RigidBody>();
    rb.setUseGravity(false);
    rb.setVelocity({10, 0, 0});
    step(30);
    const std::vector<std::string> enters = j.only("enter:bumper");
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_EQ(enters[0], "gateB.enter:bumper");
    EXPECT_EQ(enters[1], "gateA.enter:bumper");
    // The collider's own object, then the body's object.
    EXPECT_EQ(j.count("bumper.enter:gateB"), 1);
    EXPECT_EQ(j.count("car.enter:gateB"), 1);
    const auto firstBumper = std::find(j.lines.begin(), j.lines.end(), "bumper.enter:gateB");
    const auto firstCar = std::find(j.lines.begin(), j.lines.end(), "car.enter:gateB");
    EXPECT_LT(firstBumper, firstCar);
    EXPECT_EQ(j.count("car.exit:gateA"), 1);
}

TEST_F(ContactTest, DestroyingTheOtherObjectInsideAHookIsSafe) {
    Journal j;
    sl::SceneObject& pickup = staticBox("pickup", {0, 0, 0}, {1, 1, 1}, true);
    pickup.addComponent<ContactProbe>(&j, "pickup").destroyOtherOnEnter = true;
    sl::RigidBody& ball = body("ball", {-1, 0, 0}, 1.0f, {0.25f, 0, 0});
    ball.setUseGravity(false);
    ball.setVelocity({5, 0, 0});
    ball.object().addComponent<ContactProbe>(&j, "ball");
    step(20);
    EXPECT_EQ(j.count("pickup.enter:ball"), 1);
    EXPECT_EQ(j.count("ball.enter:pickup"), 0); // gone before its turn
    EXPECT_EQ(j.only(":ball").size(), 1u);      // no stay or exit for a destroyed collider
    EXPECT_EQ(world().bodyCount(), 0u);
}

} // namespace
