#pragma once
// Lookups the level components share: scene objects found by their fixed names.
#include <string_view>

namespace sl {
class AudioSource;
}

namespace game {

// The audio source on the active object of that name, or null (a level without that sound stays silent).
sl::AudioSource* audioSourceOn(std::string_view objectName);

} // namespace game
