#pragma once
// The level's pause menu: freezes the game (time scale 0), resumes it, restarts the level, goes home, and
// chooses how a car is steered, stored under "Controls" (1 on-screen buttons, 2 steering wheel, 3 tilt) and
// marked with a tick.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class PauseScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> Pausedialouge; // the pause menu
    sl::Ref<sl::SceneObject> ButtonsTick;   // tick marks of the three schemes
    sl::Ref<sl::SceneObject> SteeringTick;
    sl::Ref<sl::SceneObject> TiltTick;
    sl::Ref<sl::SceneObject> Buttonss; // the car's on-screen buttons
    sl::Ref<sl::SceneObject> Steering; // the car's on-screen steering wheel

    void onStart() override;

    void ShowPauseDialouge();
    void HidePauseDialouge();
    void ResumeGame();
    void RestartGame();
    void GoToHome();
    void ButtonOption();
    void SelectSteering();
    void SelectTilt();

private:
    void applyScheme(int scheme);
};

void registerPauseScript(sl::TypeRegistry& registry);

} // namespace game
