#pragma once
// File locations of the player's data, without hard-coded desktop paths in game code.
#include <string>

namespace sl {

// The directory for the player's data: $XDG_DATA_HOME/stuntlane, else $HOME/.local/share/stuntlane,
// else ./stuntlane-data. Not created here.
std::string defaultDataDirectory();
// The directory that holds the game's assets (scenes, templates, sounds).
std::string assetDirectory();
void setAssetDirectory(std::string dir);

} // namespace sl
