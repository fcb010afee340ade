#pragma once
// A level made of Level1's vehicles, controls and camera with one layout template placed and the vehicles on
// its start point: what the level scene does at start, built here so the layouts can be ridden on their own.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GameApp.h"
#include "engine/scene/Runtime.h"
#include "engine/data/BuildList.h"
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

// A layout in play. With the level: the real level scene ("Level1" for a challenge layout, "FreeMode" for a free
// one) with the settings that pick the layout and the vehicle, as level selection and the shop leave them.
// Without: a scene holding only the layout template.
struct LayoutLevel {
    explicit LayoutLevel(const std::string& layout, int vehicle = 5, bool withLevel = true) {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::SettingsStore& store = game.runtime.store();
        store.setInt("SelectedCar", vehicle);
        if (withLevel) {
            const bool free = layout.rfind("free", 0) == 0;
            const int number = std::stoi(layout.substr(free ? 4 : 9));
            store.setInt(free ? "Current_FreeMode" : "C_Level", number);
            store.setInt("ModeSelection", free ? 1 : 0);
            if (auto r = sl::loadBuildList(game.runtime.scenes(), "scenes/BuildList.json"); !r) {
                loaded = r;
                return;
            }
            loaded = game.runtime.scenes().loadSceneNow(free ? "FreeMode" : "Level1");
            return;
        }
        sl::Json scene{{"objects", sl::Json::array({{{"template", "templates/levels/" + layout + ".json"},
                                                      {"name", layout}}})}};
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
