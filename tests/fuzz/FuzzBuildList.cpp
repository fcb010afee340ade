// A build list from any bytes, read from a file as the game reads its own.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/data/BuildList.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    sl::setAssetDirectory(fuzz::scratchDirectory());
    std::ofstream(fuzz::scratchDirectory() + "/BuildList.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    sl::SceneManager scenes;
    (void)sl::loadBuildList(scenes, "BuildList.json");
    return 0;
}
