// A template file from any bytes, spawned into a running scene (templates it places come from the assets).
#include "FuzzSupport.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    auto doc = sl::parseJsonDocument(fuzz::text(data, size), "templates/fuzz.json");
    if (!doc)
        return 0;
    auto tpl = sl::Template::fromJson(doc->root, "templates/fuzz.json");
    if (!tpl)
        return 0;
    sl::Runtime runtime;
    sl::installDataServices(runtime);
    sl::Scene& scene = runtime.scenes().startEmptyScene("fuzz");
    if (sl::spawn(**tpl, scene, {0, 1, 0}, glm::quat(1, 0, 0, 0)))
        for (int i = 0; i < 3; ++i)
            runtime.frame(1.0f / 60.0f);
    return 0;
}
