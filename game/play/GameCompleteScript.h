#pragma once
// The buttons of the end-of-level screens. Completion: next level (challenge or free mode; with a rewarded
// video for another 500 cash), restart (also with a video), home. Failure: restart, home. Every path sets the
// time scale back to 1, since a pause may still be in force.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class GameCompleteScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> Loading; // the loading overlay shown while the next scene is prepared

    void NextClicked();
    void NextClicked_FreeMode();
    void NextClickedReawrd();
    void RestartClicked();
    void RestartClickedReward();
    void HomeClicked();
    void lll(); // delayed step: loads "LevelSelection"

private:
    void next(std::string_view levelKey);
};

class GameFailedScript : public sl::Component {
public:
    void RestartClicked();
    void HomeClicked();
};

void registerGameCompleteScript(sl::TypeRegistry& registry);

} // namespace game
