/*
 * Runs one level from start to result. onStart resets the run flags and fills the clock, onFrame
 * drains it, and a run ends through ShowGameOver or ShowGameComplete, each of which shows a banner
 * at once and its dialog after a delay. GameStart is static, so CheckPointsScript and
 * FinalPositionScript can stop the clock by clearing it without holding the controller. Rewards,
 * unlocks and rating counts go into the settings store, where they outlast the scene.
 */
#include "game/play/GamePlayScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/ExternalLink.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameKeys.h"
#include "game/play/pointScript.h"
#include "game/publisher/Constant.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

bool GamePlayScript::GameStart = false;
bool GamePlayScript::GameComplete = false;
float GamePlayScript::currentTime = 0.0f;

namespace {
constexpr float kGameOverDelay = 2.0f; // s of game time from the end of a failed run to its dialog
constexpr float kCompleteDelay = 1.0f; // s of game time from completion to its dialog
constexpr float kExtraTime = 60.0f;    // s added to the level time by a rewarded video

void setActive(const sl::Ref<sl::SceneObject>& o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

GamePlayScript* GamePlayScript::find() {
    return runtime().scenes().findComponent<GamePlayScript>();
}

void GamePlayScript::onCreate() {
    // A level always starts unpaused, whatever the scene before it left.
    runtime().time().timeScale = 1.0f;
}

void GamePlayScript::onStart() {
    sl::SettingsStore& store = runtime().store();
    const std::string language = store.getString(keys::lang);
    const int mode = store.getInt(keys::ModeSelection);
    // Other mode values leave the panel as the scene has it. Hiding it does not stop the clock,
    // since onFrame does not look at the mode.
    if (TimeText && TimeText->object().parent() && (mode == 0 || mode == 1))
        TimeText->object().parent()->setActive(mode == 0); // the timer panel: hidden in free mode
    GameStart = true;
    GameComplete = false;
    const int level = store.getInt(keys::C_Level);
    if (levelText) {
        // In a language other than these two the title keeps its scene text.
        if (language == lang::zh)
            levelText->text = "关卡" + std::to_string(level);
        else if (language == lang::en)
            levelText->text = "Level" + std::to_string(level);
    }
    // Adds to LevelTime, so the layout's value must already be in it: 120 s plus a bonus of 15 s
    // starts the clock at 135 s.
    LevelTime += static_cast<float>(countdownBonusSeconds(level));
    currentTime = LevelTime;
    SL_LOG_INFO("game", "level " << level << " starts with " << currentTime << " s on the clock");
    if (Constant::instance)
        Constant::instance->changeState(2);
}

void GamePlayScript::onFrame() {
    if (!GameStart)
        return;
    // The last step may take the clock just below 0, for example 0.01 - 0.016 = -0.006, which
    // still shows as 0 : 00; the next frame then takes the other branch and ends the run. A clock
    // that starts at 0 times out in the first frame.
    if (!GameComplete && currentTime > 0.0f) {
        currentTime -= time().delta();
        if (TimeText)
            TimeText->text = ToMinuteSeconds(currentTime);
    } else if (currentTime <= 0.0f) {
        // From now on onFrame returns early, so the game over is started once.
        GameStart = false;
        SL_LOG_INFO("game", "the time is up");
        ShowGameOver();
        GameComplete = true;
    }
}

std::string GamePlayScript::ToMinuteSeconds(float time) {
    // Truncation toward zero, as integer division does: -0.4 s reads 0 : 00.
    const long long t = static_cast<long long>(time);
    // 64.9 s gives t = 64, m = 1, s = 4 and so "1 : 04". Minutes are not carried into hours: 3725
    // s reads "62 : 05".
    const long long m = t / 60;
    const long long s = t - 60 * m;
    return std::to_string(m) + (s <= 9 ? " : 0" : " : ") + std::to_string(s);
}

void GamePlayScript::ShowGameOver() {
    if (failedImg)
        failedImg->setEnabled(true);
    GameComplete = true;
    setActive(Controls, false);
    invoke("ShowAdGameOver", kGameOverDelay);
}

void GamePlayScript::ShowAdGameOver() {
    GameOverFun();
}

void GamePlayScript::GameOverFun() {
    if (failedImg)
        failedImg->setEnabled(false);
    setActive(FailDialog, true);
    if (VehicleManager::SelectedCar)
        VehicleManager::SelectedCar->setActive(false);
}

void GamePlayScript::ShowGameComplete() {
    setActive(Controls, false);
    SL_LOG_INFO("game", "Show Game Complete fun Call ");
    if (completeImg)
        completeImg->setEnabled(true);
    sl::SettingsStore& store = runtime().store();
    const int unlocked = store.getInt(keys::T_Levels, kDefaultT_Levels);
    const int level = store.getInt(keys::C_Level);
    const int cash = store.getInt(keys::Cash);
    if (CashText)
        CashText->text = std::to_string(kLevelReward);
    store.setInt(keys::Cash, cash + kLevelReward);
    const int mode = store.getInt(keys::ModeSelection);
    // Unlocks from the newest open level in challenge mode: with 4 open, completing 4 opens 5 and
    // replaying 2 changes nothing. The cash above is paid in either case.
    if (level == unlocked && mode == 0) {
        SL_LOG_INFO("game", "NEXT LEVEL");
        store.setInt(keys::T_Levels, unlocked + 1);
    }
    const int rated = store.getInt(keys::AlreadyRated, 0);
    const int rateCount = store.getInt(keys::RateCont, 0);
    // Until the rate button has been used, the prompt is left alone on even counts, so it can
    // appear on the first, third and fifth completion. This code hides it but does not show it.
    if (rated != 0 || rateCount % 2 != 0)
        setActive(RateDialouge, false);
    store.setInt(keys::RateCont, rateCount + 1);
    GameComplete = true;
    SL_LOG_INFO("game", "level " << level << " completed with " << ToMinuteSeconds(currentTime) << " left ("
                                 << currentTime << " s; " << (LevelTime - currentTime) << " s used of "
                                 << LevelTime << " s)");
    invoke("ShowAdGameComplete", kCompleteDelay);
}

void GamePlayScript::ShowAdGameComplete() {
    GameCompleteFun();
}

void GamePlayScript::GameCompleteFun() {
    setActive(CompleteDialog, true);
    if (completeImg)
        completeImg->setEnabled(false);
}

void GamePlayScript::AddTime() {
    Constant* bridge = Constant::instance.get();
    if (!bridge || !bridge->getReward())
        return;
    sl::Ref<GamePlayScript> self(this);
    bridge->openVideo([self] {
        if (!self)
            return;
        self->LevelTime += kExtraTime;
        // The clock is refilled to the whole new length, not just raised by 60 s: with LevelTime
        // 120 and 15 s left it goes to 180.
        currentTime = self->LevelTime;
        SL_LOG_INFO("game", "extra time: " << currentTime << " s on the clock");
    });
}

void GamePlayScript::LikeClicked() {
    sl::openExternalLink(storeLink);
    // Stored on the click; from then on ShowGameComplete hides the prompt.
    runtime().store().setInt(keys::AlreadyRated, 1);
    setActive(RateDialouge, false);
}

// AlreadyRated stays as it was, so the prompt can return on a later even count.
void GamePlayScript::LaterClicked() {
    setActive(RateDialouge, false);
}

void GamePlayScript::pausebuttonclicked() {
    if (sl::SceneObject* sound = runtime().scenes().find("PauseMenuSound"))
        if (auto* source = sound->findComponent<sl::AudioSource>())
            source->play();
    // Game time stops, and with it the countdown and the pending delayed steps.
    runtime().time().timeScale = 0.0f;
    SL_LOG_INFO("game", "pause button clicked");
    setActive(PauseDialouge, true);
}

// Just raises the shared flag; dialogs and the time scale are not touched here.
void GamePlayScript::OK_Click() {
    pointScript::over = true;
}

void registerGamePlayScript(sl::TypeRegistry& r) {
    r.component<GamePlayScript>("GamePlayScript")
        .field("Controls", &GamePlayScript::Controls)
        .field("TimeText", &GamePlayScript::TimeText)
        .field("levelText", &GamePlayScript::levelText)
        .field("LevelTime", &GamePlayScript::LevelTime, "s")
        .field("PauseDialouge", &GamePlayScript::PauseDialouge)
        .field("RateDialouge", &GamePlayScript::RateDialouge)
        .field("CompleteDialog", &GamePlayScript::CompleteDialog)
        .field("FailDialog", &GamePlayScript::FailDialog)
        .field("completeImg", &GamePlayScript::completeImg)
        .field("failedImg", &GamePlayScript::failedImg)
        .field("CashText", &GamePlayScript::CashText)
        .field("storeLink", &GamePlayScript::storeLink, "http, https or market link")
        .method("ShowGameOver", &GamePlayScript::ShowGameOver)
        .method("ShowGameComplete", &GamePlayScript::ShowGameComplete)
        .method("ShowAdGameOver", &GamePlayScript::ShowAdGameOver)
        .method("ShowAdGameComplete", &GamePlayScript::ShowAdGameComplete)
        .method("AddTime", &GamePlayScript::AddTime)
        .method("LikeClicked", &GamePlayScript::LikeClicked)
        .method("LaterClicked", &GamePlayScript::LaterClicked)
        .method("pausebuttonclicked", &GamePlayScript::pausebuttonclicked)
        .method("OK_Click", &GamePlayScript::OK_Click);
}

} // namespace game
