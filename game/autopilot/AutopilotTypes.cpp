/*
 * Passes the type registry on to the racing line's own registration.
 */
#include "game/autopilot/AutopilotTypes.h"

#include "game/autopilot/RacingLine.h"

namespace game {

void registerAutopilotTypes(sl::TypeRegistry& registry) { registerRacingLine(registry); }

} // namespace game
