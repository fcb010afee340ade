#pragma once
// The level's run controller. It starts the run, counts the level time down and shows it, and owns the two
// run flags through which the other level components learn whether the run is live. Every end of a run (time
// out, a hurdle, the finish) arrives here: it plays the game-over or the completion sequence, pays the
// reward, unlocks the next challenge level, paces the rate prompt, sells extra time for a video and opens the
// pause menu.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class Text;
} // namespace sl

namespace game {

class GamePlayScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> Controls; // the on-screen controls; hidden when the run ends
    sl::Ref<sl::Text> TimeText;        // remaining time; its parent object is the timer panel
    sl::Ref<sl::Text> levelText;       // the level title
    float LevelTime = 0.0f;            // s: countdown length (raised by the level bonus and extra time)
    sl::Ref<sl::SceneObject> PauseDialouge;
    sl::Ref<sl::SceneObject> RateDialouge; // shown with the completion dialog
    sl::Ref<sl::SceneObject> CompleteDialog;
    sl::Ref<sl::SceneObject> FailDialog;
    sl::Ref<sl::Text> completeImg; // banners enabled between the end of the run and its dialog
    sl::Ref<sl::Text> failedImg;
    sl::Ref<sl::Text> CashText;                                       // the reward on the completion screen
    std::string storeLink = "market://details?id=com.stuntlane.game"; // the game's store page (rate button)

    static bool GameStart;    // the run is live
    static bool GameComplete; // the run has ended (completed or failed)
    static float currentTime; // s: remaining time

    // The single controller of the running scene, or null.
    static GamePlayScript* find();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ShowGameOver();
    void ShowGameComplete();
    void ShowAdGameOver();     // delayed step: GameOverFun
    void ShowAdGameComplete(); // delayed step: GameCompleteFun
    void GameOverFun();
    void GameCompleteFun();

    void AddTime();
    void LikeClicked();
    void LaterClicked();
    void pausebuttonclicked();
    void OK_Click();

    // Whole minutes and seconds of `time` (truncated toward zero): "1 : 04", "99 : 59".
    static std::string ToMinuteSeconds(float time);
};

void registerGamePlayScript(sl::TypeRegistry& registry);

} // namespace game
