#pragma once
// A second, simpler finish scheme on the vehicle: a "finalPos" trigger completes the run, a "hurdle" trigger
// fails it at once. The scheme is shared by every copy and closes after its first finish or hurdle (or when
// the level controller's OK button closes it).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class AudioSource;
} // namespace sl

namespace game {

class pointScript : public sl::Component {
public:
    sl::Ref<sl::AudioSource> ad2; // the winner sound, on "winerSoundEffect"
    sl::Ref<sl::AudioSource> ad3; // the lose sound, on "LoseAudioEffect"

    static bool over; // the scheme is closed

    void onEnable() override;
    void onEnterTrigger(sl::Collider& other) override;
};

void registerpointScript(sl::TypeRegistry& registry);

} // namespace game
