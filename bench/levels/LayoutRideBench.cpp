// The physics step of a real level: Level1's vehicles, controls and camera with a challenge layout placed, the
// motorbike ridden by the autopilot along the racing line (curves, climbs, planks, jumps, the finish bay).
// Each benchmark iteration is one frame; the counters give the median and 99th percentile of one physics step
// (component hooks, the world step and the contacts), in microseconds, over the ride.
//   build/ci/bench/levels/bench_levels --benchmark_filter=Layout
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameApp.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/autopilot/Autopilot.h"

namespace {

sl::Json readJson(const std::string& rel) {
    std::ifstream in(std::string(STUNTLANE_ASSET_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return sl::Json::parse(ss.str());
}

void BM_LayoutPhysicsStep(benchmark::State& state) {
    sl::Log::setMinLevel(sl::LogLevel::Warning);
    app::registerAllTypes();
    sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
    const int levelNumber = static_cast<int>(state.range(0));
    const std::string stem = std::string("challenge") + (levelNumber < 10 ? "0" : "") + std::to_string(levelNumber);

    sl::Runtime runtime;
    sl::installDataServices(runtime);
    sl::Json scene = readJson("scenes/Level1.json");
    sl::Json kept = sl::Json::array();
    for (auto& o : scene["objects"])
        if (o.value("name", "") != "Practice" && o.value("name", "") != "Environment")
            kept.push_back(o);
    kept.push_back({{"template", "templates/levels/" + stem + ".json"}, {"name", stem}});
    scene["objects"] = kept;
    const std::string text = scene.dump();
    runtime.store().setInt("SelectedCar", 5);
    runtime.scenes().addScene({"Bench", "", [text](sl::Scene& s) {
                                   return sl::loadSceneJson(s, sl::Json::parse(text), "Bench.json");
                               }});
    if (!runtime.scenes().loadSceneNow("Bench").ok()) {
        state.SkipWithError("the level does not load");
        return;
    }
    auto autopilot = game::makeAutopilot(runtime, nullptr);
    autopilot->setEnabled(true);
    runtime.input().setSource(autopilot.get());

    std::vector<double> stepMicros;
    stepMicros.reserve(8192);
    for (auto _ : state) {
        runtime.frame(1.0f / 60.0f);
        const sl::Time& t = runtime.time();
        if (t.lastFramePhysicsSteps > 0)
            stepMicros.push_back(1000.0 * t.lastFramePhysicsMilliseconds / t.lastFramePhysicsSteps);
    }
    runtime.input().setSource(nullptr);
    if (stepMicros.empty())
        return;
    std::sort(stepMicros.begin(), stepMicros.end());
    state.counters["median_us"] = stepMicros[stepMicros.size() / 2];
    state.counters["p99_us"] = stepMicros[std::min(stepMicros.size() - 1, stepMicros.size() * 99 / 100)];
}

// A ride of 60 s of game time (3,600 frames) on the shortest, a middle and the longest layout.
BENCHMARK(BM_LayoutPhysicsStep)->Arg(1)->Arg(8)->Arg(15)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
