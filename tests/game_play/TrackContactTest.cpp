// What the vehicle touches along the track, in the real physics world: checkpoint lights, hurdles (both
// schemes) and the three finish points with the fill bar.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/FinalPositionScript.h"
#include "game/play/GamePlayScript.h"
#include "game/play/pointScript.h"

namespace {

using game::GamePlayScript;
using sltest::Level;

// A trigger or solid box on the track, 4 m wide, at z along the road.
std::string box(const char* name, const char* tag, float z, bool trigger, float depth = 2.0f) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, )" +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, )" +
           std::to_string(depth) + R"(], "isTrigger": )" + (trigger ? "true" : "false") + "}}]}";
}

class Track : public ::testing::Test {
protected:
    void load(const std::string& extra) {
        level.reset(); // one runtime at a time
        level = std::make_unique<Level>(1, extra, "\"LevelTime\": 100");
        ASSERT_TRUE(level->ok);
        body = level->vehicle().findComponent<sl::RigidBody>();
    }
    // Puts the vehicle at z (at rest) and runs the physics steps of `seconds`.
    void stayAt(float z, float seconds) {
        level->vehicle().transform().setPosition({0.0f, 0.0f, z});
        body->setVelocity(glm::vec3(0.0f));
        level->seconds(seconds);
    }
    void rideTowards(float speed, float seconds) {
        body->setVelocity({0.0f, 0.0f, speed});
        level->seconds(seconds);
    }
    float bar() { return level->find("FillBar")->findComponent<sl::Image>()->fillAmount; }
    std::unique_ptr<Level> level;
    sl::RigidBody* body = nullptr;
};

TEST_F(Track, CheckpointLightIsCollectedOnceAndChangesNoTime) {
    load(box("Light", "checkpointlight", 5.0f, true));
    stayAt(0.0f, 0.1f);
    const float before = GamePlayScript::currentTime;
    rideTowards(10.0f, 1.0f);
    EXPECT_EQ(level->find("Light"), nullptr);
    EXPECT_NEAR(GamePlayScript::currentTime, before - 1.0f, 0.05f);
    EXPECT_TRUE(GamePlayScript::GameStart);
}

TEST_F(Track, HurdleCollisionFailsOneSecondLaterAndOnlyOnce) {
    load(box("Hurdle1", "Hurdle", 4.0f, false) + "," + box("Hurdle2", "Hurdle", 8.0f, false) + "," +
         box("Lower", "hurdle", -6.0f, false));
    sl::LogCapture log;
    stayAt(0.0f, 0.05f);
    body->setVelocity({0.0f, 0.0f, 8.0f});
    for (int i = 0; i < 60 && !level->shown("Vehicles/Bike/HurdleHit"); ++i)
        level->frames(1);
    ASSERT_TRUE(level->shown("Vehicles/Bike/HurdleHit"));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(GamePlayScript::GameStart);
    EXPECT_FALSE(level->shown("Controls"));
    const float frozen = GamePlayScript::currentTime;
    level->seconds(0.95f);
    EXPECT_FALSE(log.contains("Failllll", "game"));
    level->seconds(0.1f);
    EXPECT_TRUE(log.contains("Failllll", "game"));
    EXPECT_TRUE(level->find("HUD/FailBanner")->findComponent<sl::Text>()->enabled());
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, frozen);
    level->seconds(2.1f);
    EXPECT_TRUE(level->shown("FailDialog"));
    int fails = 0;
    for (const auto& l : log.lines())
        fails += l.text == "Failllll";
    EXPECT_EQ(fails, 1);
}

TEST_F(Track, LowerCaseHurdleSolidMeansNothingToTheCheckpoints) {
    load(box("Lower", "hurdle", 4.0f, false));
    stayAt(0.0f, 0.05f);
    rideTowards(8.0f, 0.6f);
    EXPECT_TRUE(GamePlayScript::GameStart);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(Track, PointSchemeFinishAndHurdleTriggers) {
    {
        load(box("Finish", "finalPos", 5.0f, true));
        sl::LogCapture log;
        stayAt(5.0f, 0.05f);
        EXPECT_TRUE(log.contains("Show Game Complete fun Call ", "game"));
        EXPECT_TRUE(body->isKinematic());
        EXPECT_TRUE(game::pointScript::over);
    }
    {
        load(box("Trap", "hurdle", 5.0f, true) + "," + box("Capital", "Hurdle", -5.0f, true));
        stayAt(-5.0f, 0.1f); // a "Hurdle" trigger: neither scheme reacts
        EXPECT_FALSE(GamePlayScript::GameComplete);
        stayAt(5.0f, 0.05f);
        EXPECT_TRUE(GamePlayScript::GameComplete);
        EXPECT_TRUE(level->find("HUD/FailBanner")->findComponent<sl::Text>()->enabled());
        EXPECT_FALSE(body->isKinematic()); // the vehicle keeps moving
        const float frozen = GamePlayScript::currentTime;
        level->seconds(1.0f);
        EXPECT_FLOAT_EQ(GamePlayScript::currentTime, frozen);
    }
    {
        load(box("Finish", "finalPos", 5.0f, true));
        level->controller().OK_Click();
        sl::LogCapture log;
        stayAt(5.0f, 0.1f);
        EXPECT_FALSE(log.contains("Show Game Complete fun Call ", "game"));
    }
}

// The finish bay: three points along the road, each overlapping the next by 1 m (the vehicle is 2 m long), so
// the vehicle reaches the next point before it leaves the one before.
//   P1 z 9 ... 13, P2 z 12 ... 17, P3 z 16 ... 20; open ground before and after.
std::string finishZone() {
    return box("P1", "FinalPosFirstPoint", 11.0f, true, 4.0f) + "," + box("P2", "FinalPos2Point", 14.5f, true, 5.0f) +
           "," + box("P3", "FinalPos3Point", 18.0f, true, 4.0f);
}

TEST_F(Track, FinishBarFillsInOrderAndCompletes) {
    load(finishZone());
    stayAt(19.0f, 0.2f); // the third point alone, with the bar below 0.6: no completion
    EXPECT_FALSE(level->vehicle().findComponent<game::FinalPositionScript>()->gameEnd);
    stayAt(10.0f, 0.6f); // the first point fills up to 0.3 and stays there
    EXPECT_FLOAT_EQ(bar(), 0.3f);
    // Into the second (still in the first): 0.6 at its first stay, and the first point's box is switched off.
    stayAt(12.5f, 0.05f);
    EXPECT_NEAR(bar(), 0.6f, 0.021f);
    EXPECT_FALSE(level->find("P1")->findComponent<sl::BoxCollider>()->enabled());
    stayAt(14.5f, 0.2f); // the second alone holds the bar at 0.6
    EXPECT_FLOAT_EQ(bar(), 0.6f);
    sl::LogCapture log;
    stayAt(16.5f, 0.05f); // into the third: complete
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_FALSE(level->find("P2")->findComponent<sl::BoxCollider>()->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(level->shown("Vehicles/Bike/FinishView"));
    EXPECT_TRUE(level->shown("Vehicles/Bike/FinishEffect"));
    EXPECT_FALSE(level->shown("MainCamera"));
    EXPECT_TRUE(level->shown("WinnerAudioEffect"));
    EXPECT_FALSE(GamePlayScript::GameStart);
    EXPECT_FALSE(log.contains("Show Game Complete fun Call ", "game"));
    level->seconds(0.3f);
    EXPECT_TRUE(log.contains("Show Game Complete fun Call ", "game"));
    EXPECT_FALSE(level->shown("Controls"));
    // Staying on does nothing further.
    log.clear();
    level->seconds(1.0f);
    EXPECT_FALSE(log.contains("Show Game Complete fun Call ", "game"));
}

TEST_F(Track, LeavingAPointDrainsTheBar) {
    load(finishZone());
    EXPECT_FALSE(level->shown("WinnerAudioEffect")); // switched off when the zone starts
    stayAt(10.0f, 0.35f);                            // 0.3 s of stays after the entering step
    EXPECT_NEAR(bar(), 0.3f, 0.021f);
    stayAt(5.0f, 0.2f); // open ground
    EXPECT_NEAR(bar(), 0.3f - 0.7f * 0.2f, 0.03f);
    stayAt(10.0f, 0.2f); // back in: the drain stops and the bar refills
    EXPECT_FLOAT_EQ(bar(), 0.3f);
    stayAt(5.0f, 0.45f); // 0.3 drains in about 0.43 s
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    auto* zone = level->vehicle().findComponent<game::FinalPositionScript>();
    stayAt(10.0f, 0.5f);
    stayAt(12.5f, 0.05f); // the second point switches the first one's box off: no exit from it
    stayAt(14.5f, 0.1f);
    EXPECT_FALSE(zone->isInParkingPos);
    stayAt(25.0f, 0.05f); // out of the second point
    EXPECT_TRUE(zone->isInParkingPos);
    // Leaving the first point switches its box on again (the second point switched it off).
    level->find("P1")->findComponent<sl::BoxCollider>()->setEnabled(false);
    zone->firstGOB = level->find("P1")->ref();
    zone->onLeaveTrigger(*level->find("P1")->findComponent<sl::BoxCollider>());
    EXPECT_TRUE(level->find("P1")->findComponent<sl::BoxCollider>()->enabled());
}

} // namespace
