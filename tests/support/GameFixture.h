#pragma once
// A runtime with every game type registered and the data services installed, for game tests.
#include "engine/data/SceneFile.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"

namespace sltest {

inline void registerGameTypesOnce() {
    static bool done = [] {
        game::registerGameTypes(sl::TypeRegistry::global());
        return true;
    }();
    (void)done;
}

struct GameRuntime {
    GameRuntime() {
        registerGameTypesOnce();
        sl::installDataServices(runtime);
    }
    // Loads a scene from JSON text (references and fields as in a scene file).
    sl::Result<void> load(const std::string& name, const std::string& json) {
        runtime.scenes().addScene({name, "", [json, name](sl::Scene& s) {
                                       return sl::loadSceneJson(s, sl::Json::parse(json), name + ".json");
                                   }});
        return runtime.scenes().loadSceneNow(name);
    }
    sl::Runtime runtime;
};

} // namespace sltest
