// A scene file from any bytes: read as an asset file is, built into a running game, and a few frames run.
#include "FuzzSupport.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    auto doc = sl::parseJsonDocument(fuzz::text(data, size), "fuzz.json");
    if (!doc)
        return 0;
    sl::Runtime runtime;
    sl::installDataServices(runtime);
    const sl::Json& json = doc->root;
    runtime.scenes().addScene({"Fuzz", "", [&json](sl::Scene& s) { return sl::loadSceneJson(s, json, "fuzz.json"); }});
    if (runtime.scenes().loadSceneNow("Fuzz"))
        for (int i = 0; i < 3; ++i)
            runtime.frame(1.0f / 60.0f);
    return 0;
}
