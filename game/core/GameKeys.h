#pragma once
// The settings keys every scene hands to the next, the scene names the game loads, and the numbering of
// vehicles and levels. Keys are case-sensitive: "music" and "Music" are two different settings.
#include <string>
#include <string_view>

namespace game {

namespace keys {
constexpr std::string_view Cash = "Cash";                 // int, default 0: the player's cash
constexpr std::string_view SelectedCar = "SelectedCar";   // int, default 0: vehicle number to drive (1 ... 10)
constexpr std::string_view First1 = "First1";             // int, default 0: 1 once the shop seeded the video counters
constexpr std::string_view C_Level = "C_Level";           // int, default 0: challenge level being played (1-based)
constexpr std::string_view T_Levels = "T_Levels";         // int, default 1: highest unlocked challenge level
constexpr std::string_view ModeSelection = "ModeSelection"; // int, default 0: 0 challenge, 1 free mode
constexpr std::string_view Current_FreeMode = "Current_FreeMode"; // int, default 0: free-mode level (1-based)
constexpr std::string_view UnlockLevel = "UnlockLevel";   // int, default 1: highest unlocked numbered level button
constexpr std::string_view Current_Level = "Current_Level"; // int, default 0: level last opened by a level button
constexpr std::string_view AlreadyRated = "AlreadyRated"; // int, default 0: 1 once the store page was opened to rate
constexpr std::string_view RateCont = "RateCont";         // int, default 0: paces the rate prompt
constexpr std::string_view g = "g";                       // int, default 0: 1 once the main menu has opened
constexpr std::string_view Controls = "Controls";         // int, default 0: car controls 1 buttons, 2 wheel, 3 tilt
constexpr std::string_view music = "music";               // int: 1 music on, 0 off (seeded to 1 when absent)
constexpr std::string_view Music = "Music";               // int, default 0: the settings-screen music toggle
constexpr std::string_view lang = "lang";                 // string, default "": "zh" or "en"
} // namespace keys

// Defaults that every reader passes.
constexpr int kDefaultT_Levels = 1;
constexpr int kDefaultUnlockLevel = 1;

// "Bus" + n + "Status": 1 when vehicle n is owned (n = 0 ... 10).
std::string busStatusKey(int vehicle);
// "Vide" + n: rewarded videos still needed to unlock vehicle n (n = 2 ... 10).
std::string videKey(int vehicle);
// True for every key above that holds an integer ("lang" is the one string), "Bus<n>Status" and "Vide<n>" included.
bool isIntegerKey(std::string_view key);

namespace scenes {
constexpr std::string_view health = "health";               // startup notice
constexpr std::string_view MainMenu = "MainMenu";
constexpr std::string_view LevelSelection = "LevelSelection";
constexpr std::string_view BusSelection = "BusSelection";   // the vehicle shop
constexpr std::string_view Level1 = "Level1";               // every challenge level is played here
constexpr std::string_view FreeMode = "FreeMode";
// The numbered level buttons load a scene named after the level number in decimal ("1", "2", ...).
std::string numberedLevel(int level);
} // namespace scenes

namespace lang {
constexpr std::string_view zh = "zh";
constexpr std::string_view en = "en";
} // namespace lang

// Vehicle numbers: 1-4 cars, 5-7 motorbikes, 8-10 bicycles; vehicle n is entry n - 1 of a scene's vehicle arrays.
enum class VehicleKind { None, Car, Motorbike, Bicycle };
constexpr int kVehicleCount = 10;
constexpr VehicleKind vehicleKind(int vehicle) {
    return vehicle >= 1 && vehicle <= 4   ? VehicleKind::Car
           : vehicle >= 5 && vehicle <= 7 ? VehicleKind::Motorbike
           : vehicle >= 8 && vehicle <= 10 ? VehicleKind::Bicycle
                                          : VehicleKind::None;
}
// The second router's numbering: 1-3 bicycle, 4-6 motorbike, 7-10 car.
constexpr VehicleKind inputHandlerKind(int vehicle) {
    return vehicle >= 1 && vehicle <= 3   ? VehicleKind::Bicycle
           : vehicle >= 4 && vehicle <= 6 ? VehicleKind::Motorbike
           : vehicle >= 7 && vehicle <= 10 ? VehicleKind::Car
                                          : VehicleKind::None;
}
// Index of vehicle n in a shop's price list (vehicle 1 is free and has no entry): n - 2.
constexpr int priceIndex(int vehicle) { return vehicle - 2; }

// Challenge levels 1 ... 15; "T_Levels" reaches 16 once level 15 is completed.
constexpr int kChallengeLevelCount = 15;
constexpr int kFreeModeLevelCount = 15;
// Extra countdown seconds by challenge level: 11-13 get 10 s, 14-20 get 20 s, all others none.
constexpr int countdownBonusSeconds(int level) {
    return level >= 11 && level <= 13 ? 10 : level >= 14 && level <= 20 ? 20 : 0;
}
// Cash paid for completing a level and by each video reward.
constexpr int kLevelReward = 500;

// Rounded speed: |v| x 3.6 x 10 to the nearest integer (an exact half to the even neighbour), times 0.1;
// v in m/s, the result in km/h with one decimal.
float roundedSpeedKmh(float metresPerSecond);
// To the nearest integer, an exact half to the even neighbour (12.5 -> 12, 13.5 -> 14).
float roundHalfToEven(float value);

} // namespace game
