/*
 * Runs the pause menu through two pieces of shared state: the runtime's time scale, which is 0
 * while paused and 1 otherwise, and the stored control scheme. Showing the menu stops the clock,
 * and each way out of it sets the clock back to 1. The three scheme buttons all go through
 * applyScheme, which stores the choice and updates the display; onStart reads the stored value
 * back to restore the ticks.
 */
#include "game/play/PauseScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"

namespace game {

namespace {
// Unset references are skipped, so a scene may leave out any of the menu's objects.
void show(const sl::Ref<sl::SceneObject>& o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

void PauseScript::onStart() {
    // Only the ticks follow the stored scheme here; the car controls keep the scene's visibility.
    const int c = runtime().store().getInt(keys::Controls);
    // A stored value other than 1, 2 or 3 matches no branch and leaves the ticks as the scene has
    // them.
    if (c == 1) {
        SL_LOG_INFO("game", "Control 1");
        show(TiltTick, false);
        show(ButtonsTick, true);
        show(SteeringTick, false);
    } else if (c == 2) {
        SL_LOG_INFO("game", "Control 2");
        show(ButtonsTick, false);
        show(SteeringTick, true);
        show(TiltTick, false);
    } else if (c == 3) {
        SL_LOG_INFO("game", "Control 3");
        show(ButtonsTick, false);
        show(SteeringTick, false);
        show(TiltTick, true);
    }
}

void PauseScript::ShowPauseDialouge() {
    show(Pausedialouge, true);
    runtime().time().timeScale = 0.0f;
}

void PauseScript::HidePauseDialouge() {
    show(Pausedialouge, false);
    runtime().time().timeScale = 1.0f;
}

void PauseScript::ResumeGame() {
    runtime().time().timeScale = 1.0f;
    HidePauseDialouge();
}

void PauseScript::RestartGame() {
    runtime().scenes().loadScene(runtime().scenes().activeSceneIndex());
    runtime().time().timeScale = 1.0f;
    HidePauseDialouge();
}

void PauseScript::GoToHome() {
    // The menu was opened with the clock at 0, and the home scene should not be entered with it
    // stopped.
    runtime().time().timeScale = 1.0f;
    runtime().scenes().loadScene(scenes::MainMenu);
}

// Each object is compared with the scheme in the same pass, so choosing one also clears the
// others. Scheme 3 hides both the buttons and the wheel and leaves only its tick showing.
void PauseScript::applyScheme(int scheme) {
    runtime().store().setInt(keys::Controls, scheme);
    show(Buttonss, scheme == 1);
    show(ButtonsTick, scheme == 1);
    show(Steering, scheme == 2);
    show(SteeringTick, scheme == 2);
    show(TiltTick, scheme == 3);
    SL_LOG_INFO("game", "car control scheme " << scheme);
}

void PauseScript::ButtonOption() {
    applyScheme(1);
}
void PauseScript::SelectSteering() {
    applyScheme(2);
}
void PauseScript::SelectTilt() {
    applyScheme(3);
}

void registerPauseScript(sl::TypeRegistry& r) {
    r.component<PauseScript>("PauseScript")
        .field("Pausedialouge", &PauseScript::Pausedialouge)
        .field("ButtonsTick", &PauseScript::ButtonsTick)
        .field("SteeringTick", &PauseScript::SteeringTick)
        .field("TiltTick", &PauseScript::TiltTick)
        .field("Buttonss", &PauseScript::Buttonss)
        .field("Steering", &PauseScript::Steering)
        .method("ShowPauseDialouge", &PauseScript::ShowPauseDialouge)
        .method("HidePauseDialouge", &PauseScript::HidePauseDialouge)
        .method("ResumeGame", &PauseScript::ResumeGame)
        .method("RestartGame", &PauseScript::RestartGame)
        .method("GoToHome", &PauseScript::GoToHome)
        .method("ButtonOption", &PauseScript::ButtonOption)
        .method("SelectSteering", &PauseScript::SelectSteering)
        .method("SelectTilt", &PauseScript::SelectTilt);
}

} // namespace game
