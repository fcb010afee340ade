#pragma once
// The game's real menu scenes in a headless runtime, with the desktop host standing for a chosen store channel.
#include <gtest/gtest.h>

#include <string>

#include "GameApp.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Runtime.h"
#include "engine/data/BuildList.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/publisher/Constant.h"

namespace menutest {

// Every type the scenes carry (engine components such as cameras and sounds too), before the runtime.
struct AllTypes {
    AllTypes() { app::registerAllTypes(); }
};

struct GameRuntime : AllTypes {
    GameRuntime() { sl::installDataServices(runtime); }
    sl::Runtime runtime;
};

struct Menus {
    explicit Menus(const std::string& channel = "overseas") {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        game::LocalizationManager::resetInstance();
        host.setChannel(channel);
        g.runtime.setHost(&host);
        EXPECT_TRUE(sl::loadBuildList(g.runtime.scenes(), "scenes/BuildList.json").ok());
    }
    ~Menus() {
        g.runtime.setHost(nullptr);
        game::LocalizationManager::resetInstance();
    }
    bool open(const std::string& scene) {
        auto r = g.runtime.scenes().loadSceneNow(scene);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
        return r.ok();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            g.runtime.frame(dt);
    }
    sl::SettingsStore& store() { return g.runtime.store(); }
    sl::SceneObject* find(const std::string& path) { return g.runtime.scenes().find(path); }
    bool shown(const std::string& path) { return find(path) != nullptr; }
    std::string text(const std::string& path) {
        sl::SceneObject* o = find(path);
        sl::Text* t = o ? o->findComponent<sl::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string scene() { return g.runtime.scenes().activeSceneName(); }
    template <class T> T& component(const std::string& path) {
        sl::SceneObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->findComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // No rewarded video on offer (the bridge in test mode answers getReward with false).
    void noVideos() { game::Constant::instance->isTest = true; }

    GameRuntime g;
    sl::DesktopHost host;
};

} // namespace menutest
