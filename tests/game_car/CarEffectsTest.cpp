// The car's effects on a real car: marks and smoke while the tyres slide, a dent within its limit on a hard
// impact, the body restored by the reset, and the drive unchanged by any of it.
#include "CarFixture.h"
#include "game/car/CarEffects.h"

namespace sltest {
namespace {

class CarEffectsTest : public CarFixture {
protected:
    game::CarEffects* fx = nullptr;
    void SetUp() override {
        CarFixture::SetUp();
        spawnCar(2);
        fx = car->object().findComponent<game::CarEffects>();
        ASSERT_TRUE(fx);
    }
};

TEST_F(CarEffectsTest, SlidingTyresLayMarksAndSmokeRollingOnesDoNot) {
    drive(1);
    step(150);
    EXPECT_EQ(fx->liveMarks(), 0) << "a straight run lays nothing";
    EXPECT_EQ(fx->livePuffs(), 0);
    drive(0, 0, 1, 1); // full lock and the handbrake at speed
    step(30);
    EXPECT_GT(fx->liveMarks(), 10);
    EXPECT_GT(fx->livePuffs(), 0);
    drive(0, 1);
    step(200);
    EXPECT_EQ(fx->livePuffs(), 0) << "the smoke clears once the car stands";
}

TEST_F(CarEffectsTest, AHardImpactDentsTheBodyWithinItsLimitAndTheResetRestoresIt) {
    sl::SceneObject& wall = scene->createObject("wall");
    wall.transform().setPosition({0, 1, 20});
    wall.addComponent<sl::BoxCollider>().setSize({20, 2, 1});
    ASSERT_GT(fx->partCount(), 5);
    std::vector<glm::vec3> built;
    for (int i = 0; i < fx->partCount(); ++i)
        built.push_back(fx->body->child(i)->localPosition());
    const glm::vec3 colliderSize = car->object().findComponent<sl::BoxCollider>()->size();
    body->setVelocity({0, 0, 18});
    step(120);
    float most = 0;
    int dented = 0;
    for (int i = 0; i < fx->partCount(); ++i) {
        most = std::max(most, fx->dentOf(i));
        dented += fx->dentOf(i) > 0 ? 1 : 0;
    }
    EXPECT_GT(most, 0.02f);
    EXPECT_LE(most, fx->maxDent + 1e-5f);
    EXPECT_LT(dented, fx->partCount()) << "near the contact only";
    EXPECT_EQ(car->object().findComponent<sl::BoxCollider>()->size(), colliderSize) << "the drive is unchanged";
    car->ResetVehicle();
    for (int i = 0; i < fx->partCount(); ++i) {
        EXPECT_EQ(fx->dentOf(i), 0.0f);
        EXPECT_EQ(fx->body->child(i)->localPosition(), built[static_cast<size_t>(i)]);
    }
}

} // namespace
} // namespace sltest
