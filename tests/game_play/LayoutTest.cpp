// The level layouts: the challenge layout from its template list, the start and reset points, the layout's
// countdown reaching the controller before it starts, spinners, the free-mode children, and the objective
// dialog that holds the clock.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/play/LayoutCountdown.h"
#include "game/play/LevelsHandlerScript.h"
#include "game/play/LevelsHandlerScript1.h"
#include "game/play/ObjectiveScript.h"
#include "game/scenery/RotationScripts.h"

namespace {

using game::GamePlayScript;
using game::LevelsHandlerScript;
using sltest::Level;

// Three layout templates in a scratch asset directory: layout n carries a countdown of 100 + n seconds, a
// spinner and a differently named cylinder; layout 2 has an inactive spinner too.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        previous = sl::assetDirectory();
        // A directory per test: CTest runs the cases side by side, and one case rewriting a file that another
        // is reading would make both flaky.
        dir = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / "layout_assets" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir / "templates");
        for (int n = 1; n <= 3; ++n) {
            std::ofstream(dir / "templates" / ("lt_layout" + std::to_string(n) + ".json"))
                << R"({"name": "Layout)" << n
                << R"(", "components": [{"type": "LayoutCountdown", "fields": {"levelTime": )" << 100 + n
                << R"(}}], "children": [
                     {"name": "Point0", "active": false}, {"name": "Point1", "active": false},
                     {"name": "Cylinder002", "position": [0, 3, 0]}, {"name": "Cylinder003"},
                     {"name": "Cylinder002", "active": )"
                << (n == 2 ? "false" : "true") << "}]}";
        }
        sl::setAssetDirectory(dir.string());
    }
    void TearDown() override { sl::setAssetDirectory(previous); }

    // The challenge layout component before the controller, as the level scene has it.
    static std::string challenge() {
        return R"({"name": "LevelsHandler", "components": [{"type": "LevelsHandlerScript", "fields": {
                   "CarsPositions": "CarsPositions", "Levels": ["templates/lt_layout1.json",
                   "templates/lt_layout2.json", "templates/lt_layout3.json"]}}]},
                 {"name": "CarsPositions", "children": [
                   {"name": "Start1", "position": [0, 0, 0]},
                   {"name": "Start2", "position": [10, 0, 0], "rotation": [0, 90, 0]},
                   {"name": "Start3", "position": [20, 1, 5], "rotation": [0, 180, 0]}]},
                 {"name": "Cylinder002"}, {"name": "Cylinder002", "active": false})";
    }

    std::string previous;
    std::filesystem::path dir;
};

TEST_F(Layouts, LevelThreeSpawnsTheThirdLayoutOnTheThirdStartPoint) {
    Level l(3, challenge());
    ASSERT_TRUE(l.ok);
    auto* handler = l.rt().scenes().findComponent<LevelsHandlerScript>();
    ASSERT_TRUE(handler->levelObj);
    EXPECT_EQ(handler->levelObj->name(), "Layout3(Clone)");
    EXPECT_EQ(handler->currentLevel, 3);
    EXPECT_EQ(l.find("Layout1(Clone)"), nullptr);
    const sl::Transform& v = l.vehicle().transform();
    EXPECT_NEAR(glm::distance(v.position(), glm::vec3(20, 1, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(v.forward().z, -1.0f, 1e-4f); // facing the start point's direction
    EXPECT_EQ(LevelsHandlerScript::lastCheckPointPosition.object(), l.find("CarsPositions/Start3"));
    EXPECT_EQ(LevelsHandlerScript::point, 0);
    // The layout's own countdown reached the controller before it started (plus no bonus at level 3).
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 103.0f);
}

TEST_F(Layouts, SpinnersOnlyOnActiveObjectsOfThatName) {
    Level l(1, challenge());
    ASSERT_TRUE(l.ok);
    auto* handler = l.rt().scenes().findComponent<LevelsHandlerScript>();
    ASSERT_EQ(handler->goList.size(), 3u); // the scene's active one and the layout's two
    int spinners = 0;
    for (const auto& o : l.rt().scenes().activeScene()->objects()) {
        const bool spins = o->findComponent<game::VehicleRotationScript1>() != nullptr;
        spinners += spins;
        if (spins) {
            EXPECT_TRUE(o->name() == "Cylinder002" && o->activeInHierarchy());
        }
    }
    EXPECT_EQ(spinners, 3);
    // A spinner turns about its own forward axis at 40 degrees per second, and stands still while paused.
    sl::SceneObject* spinner = handler->goList[0].get();
    l.seconds(0.5f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 20.0f, 0.5f);
    l.rt().time().timeScale = 0.0f;
    l.seconds(0.5f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 20.0f, 0.5f);
}

TEST_F(Layouts, EnableNextPointSwitchesOnTheFirstChild) {
    Level l(2, challenge());
    sl::LogCapture log;
    l.rt().scenes().findComponent<LevelsHandlerScript>()->EnableNextPoint();
    EXPECT_TRUE(l.shown("Layout2(Clone)/Point0"));
    EXPECT_FALSE(l.shown("Layout2(Clone)/Point1"));
    EXPECT_TRUE(log.contains("NEXT0", "game"));
}

TEST_F(Layouts, ALevelWithoutALayoutIsLoggedAndPlaysNone) {
    for (int level : {0, 4}) {
        sl::LogCapture log;
        Level l(level, challenge());
        ASSERT_TRUE(l.ok);
        EXPECT_TRUE(log.contains("has no layout", "game")) << level;
        EXPECT_FALSE(l.rt().scenes().findComponent<LevelsHandlerScript>()->levelObj);
    }
}

TEST_F(Layouts, ALayoutAfterTheControllerIsReported) {
    // The controller first: the layout's countdown comes too late, and the log says how to fix the scene.
    sl::LogCapture log;
    Level l(1, {}, "\"LevelTime\": 50");
    ASSERT_TRUE(l.ok);
    auto& late = l.rt().scenes().activeScene()->createObject("LateLayout");
    late.addComponent<game::LayoutCountdown>();
    EXPECT_TRUE(log.contains("before GamePlayScript", "game"));
}

// The free-mode layouts are inactive in the scene file, so each one's countdown arrives when it is shown.
std::string freeMode() {
    std::string layouts, starts;
    for (int n = 1; n <= 3; ++n) {
        layouts +=
            std::string(n > 1 ? "," : "") + R"({"name": "Free)" + std::to_string(n) +
            R"(", "active": false, "components": [{"type": "LayoutCountdown", "fields": {"levelTime": )" +
            std::to_string(200 + n) + "}}]}";
        starts += std::string(n > 1 ? "," : "") + R"({"name": "Start)" + std::to_string(n) +
                  R"(", "position": [)" + std::to_string(n * 10) + ", 0, 0]}";
    }
    return R"({"name": "FreeLevels", "components": [{"type": "LevelsHandlerScript1", "fields": {
               "CarsPositions": "CarsPositions"}}], "children": [)" +
           layouts + R"(]},
             {"name": "CarsPositions", "children": [)" +
           starts + "]}";
}

TEST(FreeModeLayouts, OnlyTheCurrentChildIsShown) {
    for (int level : {0, 1, 2, 3, 4}) {
        sltest::registerEngineTypesOnce();
        sltest::GameRuntime g;
        g.runtime.store().setInt("SelectedCar", 1);
        g.runtime.store().setInt("ModeSelection", 1);
        g.runtime.store().setInt("Current_FreeMode", level);
        LevelsHandlerScript::lastCheckPointPosition.reset();
        ASSERT_TRUE(g.load("FreeMode", sltest::levelScene(freeMode(), "\"LevelTime\": 77")).ok());
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(g.runtime.scenes().find("FreeLevels/Free" + std::to_string(n)) != nullptr, n == level)
                << "level " << level << " child " << n;
        const glm::vec3 at = game::VehicleManager::SelectedCar->transform().position();
        if (level >= 1 && level <= 3) {
            EXPECT_FLOAT_EQ(at.x, level * 10.0f);
            EXPECT_EQ(LevelsHandlerScript::lastCheckPointPosition.object(),
                      g.runtime.scenes().find("CarsPositions/Start" + std::to_string(level)));
            EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 200.0f + level);
        } else {
            EXPECT_FLOAT_EQ(at.x, 0.0f); // the vehicle keeps the scene's place
            EXPECT_FALSE(LevelsHandlerScript::lastCheckPointPosition);
            EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 77.0f);
        }
        EXPECT_FALSE(g.runtime.scenes().find("HUD/TimerPanel")); // free mode hides the clock
    }
}

TEST(ObjectiveDialog, HoldsTheClockUntilOk) {
    Level l(1, R"({"name": "Objective", "components": [{"type": "ObjectiveScript", "fields": {
                   "ObjDialouge": "Objective/Dialog", "controls": "Controls"}}],
                  "children": [{"name": "Dialog"}]})",
            "\"LevelTime\": 40");
    ASSERT_TRUE(l.ok);
    l.find("Controls")->setActive(false);
    l.seconds(3.0f);
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, 40.0f);
    EXPECT_EQ(l.rt().time().timeScale, 0.0f);
    l.rt().scenes().findComponent<game::ObjectiveScript>()->OKClicked();
    EXPECT_FALSE(l.shown("Objective/Dialog"));
    EXPECT_TRUE(l.shown("Controls"));
    l.seconds(1.0f);
    EXPECT_NEAR(GamePlayScript::currentTime, 39.0f, 0.02f);
}

} // namespace
