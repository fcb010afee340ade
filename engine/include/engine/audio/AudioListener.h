#pragma once
// AudioListener: the ears of the scene. Put it on the main camera's object; sound is heard from its position
// and turned with its rotation (x right, y up, z ahead). With several live listeners the most recently
// enabled one hears; with none, sound is heard from the world origin looking along +z.
#include "engine/scene/Component.h"

namespace sl {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool registered_ = false;
};

} // namespace sl
