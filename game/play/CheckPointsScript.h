#pragma once
// On every vehicle: collects checkpoint lights (feedback only: a sound, the light goes out) and fails the run
// when the vehicle collides with a hurdle ("Hurdle"), handing the game-over to the level controller 1 s
// later.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class AudioSource;
} // namespace sl

namespace game {

class CheckPointsScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> Controls; // found by the name "Controls"
    sl::Ref<sl::AudioSource> ad;       // the lose sound, on "LoseAudioEffect"
    sl::Ref<sl::AudioSource> ad1;      // the checkpoint sound, on "checkPointSoundEffect"
    bool gameEnd = false;              // a hurdle has ended the run

    void onStart() override;
    void onEnterTrigger(sl::Collider& other) override;
    void onCollisionBegin(const sl::Collision& collision) override;
    // Delayed step after a hurdle: logs "Failllll" and runs the controller's game-over sequence.
    void HurdleGameOver();
};

void registerCheckPointsScript(sl::TypeRegistry& registry);

} // namespace game
