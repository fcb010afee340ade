#include "engine/platform/TextResource.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"

namespace sl {

Result<std::string> loadTextResource(std::string_view path) {
    // Resource names come from scenes and code, but a name with ".." or a leading slash could reach any
    // file: such names are refused.
    if (!isAssetPath(path) || path.find("..") != std::string_view::npos)
        return makeError("text resource \"" + std::string(path) + "\": not a path inside the assets");
    for (const char* ext : {".txt", ".csv", ".json"}) {
        const std::string file = assetDirectory() + "/" + std::string(path) + ext;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return makeError("text resource \"" + std::string(path) + "\": no " + std::string(path) +
                     ".txt, .csv or .json in " + assetDirectory());
}

} // namespace sl
