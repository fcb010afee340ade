// Scene loading and the engine's per-frame overhead.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Runtime.h"

namespace {

class Empty : public sl::Component {}; // every hook is the default empty one

class Tuned : public sl::Component {
public:
    float speed = 0.0f;
    int gear = 0;
    glm::vec3 offset{0.0f};
    sl::Ref<sl::SceneObject> target;
};

void registerOnce() {
    static bool done = [] {
        sl::TypeRegistry::global().component<Empty>("Empty");
        sl::TypeRegistry::global()
            .component<Tuned>("Tuned")
            .field("speed", &Tuned::speed)
            .field("gear", &Tuned::gear)
            .field("offset", &Tuned::offset)
            .field("target", &Tuned::target);
        return true;
    }();
    (void)done;
}

// 2,000 objects: 100 groups of 20, each with a component with fields and a reference.
sl::Json makeScene(int objects) {
    sl::Json roots = sl::Json::array();
    const int groups = objects / 20;
    for (int g = 0; g < groups; ++g) {
        sl::Json children = sl::Json::array();
        for (int i = 0; i < 19; ++i)
            children.push_back({{"name", "item" + std::to_string(i)},
                                {"position", {i, 0, g}},
                                {"components",
                                 {{{"type", "Tuned"},
                                   {"fields", {{"speed", 1.5}, {"gear", i}, {"offset", {0, 1, 0}},
                                               {"target", "group" + std::to_string(g) + "/item0"}}}}}}});
        roots.push_back({{"name", "group" + std::to_string(g)}, {"children", children}});
    }
    return {{"objects", roots}};
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    registerOnce();
    sl::Log::setMinLevel(sl::LogLevel::Warning);
    const std::string text = makeScene(2000).dump();
    sl::Runtime runtime;
    runtime.scenes().addScene({"Big", "", [&text](sl::Scene& s) {
                                   // Parsing the text is part of the load, as it is from a file.
                                   return sl::loadSceneJson(s, sl::Json::parse(text), "Big.json");
                               }});
    for (auto _ : state) {
        auto r = runtime.scenes().loadSceneNow("Big");
        benchmark::DoNotOptimize(r.ok());
    }
    state.counters["objects"] = static_cast<double>(runtime.scenes().activeScene()->objects().size());
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Frame2000EmptyComponents(benchmark::State& state) {
    registerOnce();
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Frame");
    for (int i = 0; i < 2000; ++i)
        scene.createObject("o" + std::to_string(i)).addComponent<Empty>();
    runtime.frame(0.0f);
    // One frame at 60 fps: on average 0.83 physics steps, every hook phase, drawing with no presenter.
    for (auto _ : state)
        runtime.frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame2000EmptyComponents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
