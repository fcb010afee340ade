#pragma once
// Sets up the runtime for the game: assets, the settings store, the type registry, the build list, the first
// scene, and runs it.
#include "AppOptions.h"

namespace app {

// Returns the process exit code: 0 on a normal end, 1 when the game could not start, 2 for a bad command line.
int runGame(const AppOptions& options, const char* argv0);

// Registers every engine and game component type with the global registry (once).
void registerAllTypes();

} // namespace app
