#pragma once
// Where the menus send the player outside the game: the game's store page (to rate it), the store's search for
// the maker's other games and the privacy policy. Configuration values of this build.
namespace game::links {
constexpr const char* kPackageId = "com.stuntlane.racing";
constexpr const char* kMakerName = "Stuntlane%20Games"; // as it goes into the search link
constexpr const char* kPrivacyPage = "https://stuntlane.example/privacy";
constexpr const char* kStoreDetails = "market://details?id=";
constexpr const char* kStoreSearch = "market://search?q=";
} // namespace game::links
