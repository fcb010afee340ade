/*
 * Builds the per-vehicle settings keys, tells integer settings from the rest, and rounds speeds
 * for display.
 */
#include "game/core/GameKeys.h"

#include <cfenv>
#include <cmath>

namespace game {

std::string busStatusKey(int vehicle) { return "Bus" + std::to_string(vehicle) + "Status"; }
std::string videKey(int vehicle) { return "Vide" + std::to_string(vehicle); }

// The match is exact and case-sensitive. A new integer key must be added to this list as well, or
// it is reported as not an integer.
bool isIntegerKey(std::string_view key) {
    using namespace keys;
    for (std::string_view k : {Cash, SelectedCar, First1, C_Level, T_Levels, ModeSelection, Current_FreeMode,
                               UnlockLevel, Current_Level, AlreadyRated, RateCont, g, Controls, music, Music})
        if (key == k)
            return true;
    for (int n = 0; n <= kVehicleCount; ++n)
        if (key == busStatusKey(n) || key == videKey(n))
            return true;
    return false;
}
std::string scenes::numberedLevel(int level) { return std::to_string(level); }

float roundHalfToEven(float value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone changed it.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    return std::nearbyint(value);
}

// The sign is dropped, so reversing shows a positive speed. 12.34 m/s becomes 444.24, rounds to
// 444 and returns about 44.4.
float roundedSpeedKmh(float metresPerSecond) {
    return roundHalfToEven(std::abs(metresPerSecond) * 3.6f * 10.0f) * 0.1f;
}

} // namespace game
