/*
 * Parses the arguments, then either exits early, with code 2 for a bad command line or 0 after
 * printing the help, or returns what the game run returns.
 */
#include <iostream>

#include "AppOptions.h"
#include "GameApp.h"
#ifdef __ANDROID__
// SDL's activity calls SDL_main in libstuntlane.so with the arguments of StuntlaneActivity.getArguments().
#include <SDL_main.h>
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::parseCommandLine(args);
    if (!options) {
        std::cerr << "stuntlane: " << options.error() << "\n" << app::usageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::usageText();
        return 0;
    }
    return app::runGame(*options, argv[0]);
}
