/*
 * Finds a named object in the current runtime's scenes and returns its audio source, null if
 * either is absent.
 */
#include "game/play/LevelObjects.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Runtime.h"

namespace game {

sl::AudioSource* audioSourceOn(std::string_view objectName) {
    sl::SceneObject* o = sl::Runtime::current().scenes().find(objectName);
    return o ? o->findComponent<sl::AudioSource>() : nullptr;
}

} // namespace game
