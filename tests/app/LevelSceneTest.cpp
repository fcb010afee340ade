// The committed level scenes: everything the level components find by name is there, the layout component
// starts before the run controller, every layout template loads with its countdown and finish bay, every
// vehicle carries the level's components and a finish camera; and the real scene runs the objective dialog,
// the pause menu and the end screens.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "GameApp.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationText.h"
#include "game/play/CheckPointsScript.h"
#include "game/play/FinalPositionScript.h"
#include "game/play/GamePlayScript.h"
#include "game/play/LevelsHandlerScript.h"
#include "game/play/pointScript.h"
#include "game/vehicles/VehicleManager.h"

namespace {

using game::GamePlayScript;

struct RealLevel {
    explicit RealLevel(const char* scene = "Level1", int level = 1, const char* lang = "en", int car = 5,
                       bool touch = false) {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(rt);
        rt.input().setTouchScreen(touch);
        rt.store().setInt("SelectedCar", car);
        rt.store().setInt("C_Level", level);
        rt.store().setInt("Current_FreeMode", level);
        rt.store().setString("lang", lang);
        rt.scenes().addScene({"Level1", "scenes/Level1.json", {}});
        rt.scenes().addScene({"FreeMode", "scenes/FreeMode.json", {}});
        rt.scenes().addScene({"MainMenu", "", [](sl::Scene&) { return sl::Result<void>{}; }});
        auto r = rt.scenes().loadSceneNow(scene);
        ok = r.ok();
        error = ok ? "" : r.error();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0f / 60.0f);
    }
    sl::SceneObject* find(const std::string& path) { return rt.scenes().find(path); }
    void click(const std::string& path) {
        sl::SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->findComponent<sl::Button>(), nullptr) << path;
        o->findComponent<sl::Button>()->click();
    }
    sl::Runtime rt;
    bool ok = false;
    std::string error;
};

// Index of the first object of that name in creation (file) order.
int orderOf(sl::Scene& scene, const std::string& name) {
    const auto& objects = scene.objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

// Every object of a template tree (JSON) with the given tag, as {centre z, depth} of its box collider.
void collectTagged(const sl::Json& o, const std::string& tag, std::vector<const sl::Json*>& out) {
    if (o.value("tag", "") == tag)
        out.push_back(&o);
    if (o.contains("children"))
        for (const auto& c : o["children"])
            collectTagged(c, tag, out);
}

class LevelScenes : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelScenes, HaveEverythingTheLevelComponentsFind) {
    RealLevel l(GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    sl::Scene& scene = *l.rt.scenes().activeScene();
    for (const char* name : {"Controls", "FillBar", "WinnerAudioEffect", "gameScenario", "CarsPositions"})
        EXPECT_GE(orderOf(scene, name), 0) << name;
    for (const char* sound :
         {"LoseAudioEffect", "checkPointSoundEffect", "winerSoundEffect", "PauseMenuSound"}) {
        sl::SceneObject* o = l.find(sound);
        ASSERT_NE(o, nullptr) << sound;
        ASSERT_NE(o->findComponent<sl::AudioSource>(), nullptr) << sound;
        EXPECT_TRUE(o->findComponent<sl::AudioSource>()->clip()) << sound << " has no clip";
    }
    EXPECT_NE(l.find("FillBar")->findComponent<sl::Image>(), nullptr);
    // The layout component starts before the controller, so the layout's countdown counts.
    const std::string layoutObject = std::string(GetParam()) == "Level1" ? "LevelsHandler" : "FreeLevels";
    EXPECT_GE(orderOf(scene, layoutObject), 0);
    EXPECT_LT(orderOf(scene, layoutObject), orderOf(scene, "GameController"));
    EXPECT_EQ(l.rt.scenes().findComponent<GamePlayScript>()->LevelTime, GamePlayScript::currentTime);
    // Every vehicle carries the level's components and a finish camera on child 2.
    auto* router = l.find("gameScenario")->findComponent<game::VehicleManager>();
    ASSERT_EQ(router->Cars.size(), 10u);
    for (const auto& car : router->Cars) {
        EXPECT_NE(car->findComponent<game::CheckPointsScript>(), nullptr) << car->name();
        EXPECT_NE(car->findComponent<game::FinalPositionScript>(), nullptr) << car->name();
        EXPECT_NE(car->findComponent<game::pointScript>(), nullptr) << car->name();
        ASSERT_NE(car->child(2), nullptr);
        EXPECT_EQ(car->child(2)->name(), "FinishView");
        EXPECT_NE(car->child(2)->findComponentInChildren<sl::Camera>(true), nullptr) << car->name();
    }
}

// Every text a player sees in a level follows the language: it carries a key of the text table, unless the game
// writes it itself (the level title, built from "lang"; the clock and the reward, which are numbers). In Chinese,
// every keyed text that shows, the touch controls of a car, a motorbike and a bicycle included, reads the table's
// Chinese entry.
TEST_P(LevelScenes, EveryTextFollowsTheLanguage) {
    const std::set<std::string> writtenByTheGame = {"HUD/TitlePill/LevelText", "HUD/TimerPanel/TimeText",
                                                    "Dialogs/CompleteDialog/Window/Reward/Cash"};
    for (int car : {1, 5, 8}) {
        game::LocalizationManager::resetInstance();
        RealLevel l(GetParam(), 1, "zh", car, true);
        ASSERT_TRUE(l.ok) << l.error;
        l.frames(2);
        const game::LocalizationManager& m = game::LocalizationManager::GetInstance();
        int checked = 0;
        for (const auto& o : l.rt.scenes().activeScene()->objects()) {
            const sl::Text* text = o->findComponent<sl::Text>();
            if (!text || text->text.empty())
                continue;
            const auto* localized = o->findComponent<game::LocalizationText>();
            if (!localized) {
                EXPECT_TRUE(writtenByTheGame.count(o->path())) << o->path() << " shows \"" << text->text
                                                                << "\" in every language: give it a key";
                continue;
            }
            ASSERT_TRUE(m.dic1.count(localized->key)) << o->path() << ": key " << localized->key;
            if (o->activeInHierarchy()) {
                EXPECT_EQ(text->text, game::expandLineBreaks(m.dic1.at(localized->key))) << o->path();
                ++checked;
            }
        }
        EXPECT_GT(checked, 5) << "car " << car;
        const char* label = car == 1 ? "Controls/CarControls/Pedals/Gas/Label"
                                     : car == 5 ? "Controls/BikeControls/Touch/TouchPanel/Button_X/Label"
                                                : "Controls/CycleControls/Touch/TouchPanel/Button_X/Label";
        ASSERT_NE(l.find(label), nullptr) << label << " shows on a touch screen";
        EXPECT_EQ(l.find(label)->findComponent<sl::Text>()->text, car == 1 ? "油门" : "后刹");
        EXPECT_EQ(l.find("HUD/TitlePill/LevelText")->findComponent<sl::Text>()->text, "关卡1");
    }
    game::LocalizationManager::resetInstance();
}

INSTANTIATE_TEST_SUITE_P(Both, LevelScenes, ::testing::Values("Level1", "FreeMode"));

TEST(Level1Scene, FifteenLayoutsWithTheirCountdownAndFinishBay) {
    RealLevel l;
    ASSERT_TRUE(l.ok) << l.error;
    auto* handler = l.rt.scenes().findComponent<game::LevelsHandlerScript>();
    ASSERT_EQ(handler->Levels.size(), 15u);
    ASSERT_EQ(handler->CarsPositions->transform().childCount(), 15);
    for (const std::string& path : handler->Levels) {
        auto tpl = sl::Template::load(path);
        ASSERT_TRUE(tpl.ok()) << tpl.error();
        const sl::Json& root = (*tpl)->root();
        bool countdown = false;
        for (const auto& c : root.value("components", sl::Json::array()))
            countdown |=
                c.value("type", "") == "LayoutCountdown" && c["fields"].value("levelTime", 0.0) > 0.0;
        EXPECT_TRUE(countdown) << path << ": no LayoutCountdown with a levelTime";
        for (const char* tag : {"FinalPosFirstPoint", "FinalPos2Point", "FinalPos3Point"}) {
            std::vector<const sl::Json*> points;
            collectTagged(root, tag, points);
            EXPECT_EQ(points.size(), 1u) << path << ": " << tag;
        }
    }
}

TEST(Level1Scene, LevelThreePlaysTheThirdLayoutFromTheThirdStart) {
    RealLevel l("Level1", 3);
    ASSERT_TRUE(l.ok) << l.error;
    auto* handler = l.rt.scenes().findComponent<game::LevelsHandlerScript>();
    ASSERT_TRUE(handler->levelObj);
    EXPECT_EQ(game::LevelsHandlerScript::lastCheckPointPosition.object(), l.find("CarsPositions/Start03"));
    const glm::vec3 at = game::VehicleManager::SelectedCar->transform().position();
    EXPECT_LT(glm::distance(at, l.find("CarsPositions/Start03")->transform().position()), 1e-3f);
}

TEST(Level1Scene, ObjectiveDialogPauseMenuAndEndScreensRunInTheRealScene) {
    RealLevel l;
    ASSERT_TRUE(l.ok) << l.error;
    const float start = GamePlayScript::currentTime;
    l.frames(60);
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, start); // the objective dialog holds the clock
    l.click("Dialogs/Objective/ObjectiveDialog/Window/OkButton");
    l.frames(60);
    EXPECT_NEAR(GamePlayScript::currentTime, start - 1.0f, 0.02f);
    EXPECT_EQ(l.find("HUD/TimerPanel/TimeText")->findComponent<sl::Text>()->text,
              GamePlayScript::ToMinuteSeconds(GamePlayScript::currentTime));

    l.click("HUD/PauseButton");
    EXPECT_NE(l.find("Dialogs/PauseMenu"), nullptr);
    EXPECT_EQ(l.rt.time().timeScale, 0.0f);
    l.click("Dialogs/PauseMenu/Window/TiltOption");
    EXPECT_EQ(l.rt.store().getInt("Controls"), 3);
    EXPECT_NE(l.find("Dialogs/PauseMenu/Window/TiltOption/TiltTick"), nullptr);
    EXPECT_EQ(l.find("Dialogs/PauseMenu/Window/ButtonsOption/ButtonsTick"), nullptr);
    l.click("Dialogs/PauseMenu/Window/Resume");
    EXPECT_EQ(l.find("Dialogs/PauseMenu"), nullptr);
    EXPECT_EQ(l.rt.time().timeScale, 1.0f);

    // Completion: the dialog a second later; Next asks for level selection, which is not built yet: the level
    // stays and the log says so.
    l.rt.store().setInt("Cash", 0);
    l.rt.scenes().findComponent<GamePlayScript>()->ShowGameComplete();
    EXPECT_EQ(l.rt.store().getInt("Cash"), 500);
    l.frames(65);
    ASSERT_NE(l.find("Dialogs/CompleteDialog"), nullptr);
    EXPECT_EQ(l.find("Dialogs/CompleteDialog/Window/Reward/Cash")->findComponent<sl::Text>()->text, "500");
    sl::LogCapture log;
    l.click("Dialogs/CompleteDialog/Window/Next");
    EXPECT_NE(l.find("Dialogs/Loading"), nullptr);
    l.frames(70);
    EXPECT_EQ(l.rt.scenes().activeSceneName(), "Level1");
    EXPECT_TRUE(log.contains("LevelSelection"));
    EXPECT_EQ(l.rt.store().getInt("C_Level"), 2);
    // Home goes to the main menu.
    l.click("Dialogs/CompleteDialog/Window/Home");
    l.frames(1);
    EXPECT_EQ(l.rt.scenes().activeSceneName(), "MainMenu");
}

TEST(Level1Scene, RestartFromThePauseMenuStartsTheLevelAfresh) {
    RealLevel l;
    ASSERT_TRUE(l.ok) << l.error;
    l.click("Dialogs/Objective/ObjectiveDialog/Window/OkButton");
    l.frames(120);
    l.click("HUD/PauseButton");
    l.click("Dialogs/PauseMenu/Window/Restart");
    l.frames(1);
    EXPECT_EQ(l.rt.scenes().activeSceneName(), "Level1");
    EXPECT_NE(l.find("Dialogs/Objective/ObjectiveDialog"), nullptr); // the objective again, the clock full
    EXPECT_FLOAT_EQ(GamePlayScript::currentTime, l.rt.scenes().findComponent<GamePlayScript>()->LevelTime);
}

} // namespace
