#include "engine/data/BuildList.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"

namespace sl {

Result<void> loadBuildList(SceneManager& scenes, const std::string& assetPath) {
    const std::string full = assetDirectory() + "/" + assetPath;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return makeError(assetPath + ": cannot open the build list (looked in " + full + ")");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return makeError(assetPath + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return makeError(assetPath + ": the build list is an object with a \"scenes\" list");
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& e = doc["scenes"][i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            return makeError(assetPath + ": entry " + std::to_string(i) + " needs \"name\" and \"file\" strings");
        const std::string name = e["name"].get<std::string>();
        if (scenes.buildIndexOf(name) >= 0)
            return makeError(assetPath + ": scene \"" + name + "\" is listed twice");
        scenes.addScene(SceneEntry{name, e["file"].get<std::string>(), {}});
    }
    return {};
}

} // namespace sl
