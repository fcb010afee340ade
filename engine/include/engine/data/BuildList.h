#pragma once
// The build list file: the scenes of the game in build-index order.
//   { "scenes": [ { "name": "Level1", "file": "scenes/Level1.json" }, ... ] }
#include <string>

#include "engine/core/Result.h"

namespace sl {

class SceneManager;

// Adds every scene of the file (a path relative to the asset directory) to the manager's build list.
Result<void> loadBuildList(SceneManager& scenes, const std::string& assetPath);

} // namespace sl
