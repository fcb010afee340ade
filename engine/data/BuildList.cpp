/*
 * Reads the list of scenes from a JSON asset and registers them with the SceneManager in list
 * order. Entries are checked and added one at a time, so when an entry is refused the ones before
 * it stay registered; the caller gets an error that gives the entry's index or name.
 */
#include "engine/data/BuildList.h"

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"

namespace sl {

Result<void> loadBuildList(SceneManager& scenes, const std::string& assetPath) {
    auto read = readAssetJson(assetPath);
    if (!read)
        return makeError(read.error());
    const Json& doc = *read;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return makeError(assetPath + ": the build list is an object with a \"scenes\" list");
    constexpr size_t kMaxScenes = 1000;
    constexpr size_t kMaxNameBytes = 256;
    if (doc["scenes"].size() > kMaxScenes)
        return makeError(assetPath + ": more than " + std::to_string(kMaxScenes) + " scenes");
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& e = doc["scenes"][i];
        const std::string entry = assetPath + ": entry " + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            return makeError(entry + " needs \"name\" and \"file\" strings");
        // References into doc, which lives until the function returns, so no copy is made for the
        // checks.
        const std::string& name = e["name"].get_ref<const std::string&>();
        const std::string& file = e["file"].get_ref<const std::string&>();
        if (name.empty() || name.size() > kMaxNameBytes)
            return makeError(entry + ": the scene name \"" + logValue(name) + "\" must have 1 to " +
                             std::to_string(kMaxNameBytes) + " bytes");
        if (!isAssetPath(file))
            return makeError(entry + ": \"" + logValue(file) + "\" is not a path inside the assets directory");
        // Since each accepted entry is added at once, this finds a repeat within the list as well
        // as a name registered before the call.
        if (scenes.buildIndexOf(name) >= 0)
            return makeError(assetPath + ": scene \"" + logValue(name) + "\" is listed twice");
        scenes.addScene(SceneEntry{name, file, {}});
    }
    return {};
}

} // namespace sl
