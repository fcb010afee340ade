#pragma once
// File locations of the player's data, without hard-coded desktop paths in game code.
#include <string>
#include <string_view>

namespace sl {

// The directory for the player's data: $XDG_DATA_HOME/stuntlane, else $HOME/.local/share/stuntlane,
// else ./stuntlane-data. Not created here.
std::string defaultDataDirectory();
// The directory that holds the game's assets (scenes, templates, sounds).
std::string assetDirectory();
void setAssetDirectory(std::string dir);

// True for a relative path that stays inside the asset directory: not empty, no leading '/', no '\\', no ".."
// component and no NUL byte. Asset names come from files, which may be damaged or hostile.
bool isAssetPath(std::string_view path);

} // namespace sl
