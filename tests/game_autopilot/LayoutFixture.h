#pragma once
// A level made of Level1's vehicles, controls and camera with one layout template placed and the vehicles on
// its start point: what the level scene does at start, built here so the layouts can be ridden on their own.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GameApp.h"
#include "engine/scene/Runtime.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/store/SettingsStore.h"

namespace sltest {

inline sl::Json readAssetJson(const std::string& rel) {
    std::ifstream in(std::string(STUNTLANE_ASSET_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return sl::Json::parse(ss.str());
}

// A layout file of tools/levels/layouts/ (next to the asset directory in the source tree).
inline sl::Json readLayoutFile(const std::string& stem) { return readAssetJson("../tools/levels/layouts/" + stem + ".json"); }

struct LayoutLevel {
    // `layout`: e.g. "challenge02"; start position and heading as the layout file gives them.
    LayoutLevel(const std::string& layout, glm::vec3 start, float heading, bool withLevel = true, int vehicle = 5) {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::Json scene = withLevel ? readAssetJson("scenes/Level1.json") : sl::Json{{"objects", sl::Json::array()}};
        sl::Json kept = sl::Json::array();
        for (auto& o : scene["objects"]) {
            const std::string name = o.value("name", "");
            if (name == "Practice" || name == "Environment")
                continue;
            if (name == "Vehicles")
                for (auto& v : o["children"]) {
                    v["position"] = {start.x, start.y, start.z};
                    v["rotation"] = {0.0f, heading, 0.0f};
                }
            kept.push_back(o);
        }
        kept.push_back({{"template", "templates/levels/" + layout + ".json"}, {"name", layout}});
        scene["objects"] = kept;
        game.runtime.store().setInt("SelectedCar", vehicle);
        const std::string text = scene.dump();
        game.runtime.scenes().addScene({"LayoutLevel", "", [text](sl::Scene& s) {
                                            return sl::loadSceneJson(s, sl::Json::parse(text), "LayoutLevel.json");
                                        }});
        loaded = game.runtime.scenes().loadSceneNow("LayoutLevel");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game.runtime.frame(1.0f / 60.0f);
    }
    struct Game {
        Game() {
            app::registerAllTypes();
            sl::installDataServices(runtime);
        }
        sl::Runtime runtime;
    } game;
    sl::Result<void> loaded = sl::makeError("not loaded");
};

} // namespace sltest
