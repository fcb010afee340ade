// The level as the game runs it: loading "Level1" (layout, vehicle, HUD), restarting it to its first drawn frame,
// and its physics step with a layout of static pieces.
//
//   BM_LoadLevel1             load the scene with the stored vehicle 5 (templates cached after the first load;
//                             cold_ms is the very first load of the process)
//   BM_RestartToFirstFrame    a restart asked for during a frame (as the pause menu and end screens do) until
//                             the first frame of the new scene is drawn and finished, under the machine's GL
//   BM_LevelPhysicsStep/N     one physics step of the level with the motorbike riding at full throttle, with N
//                             extra static pieces (boxes and ramps with colliders and meshes, as a layout lays
//                             them) along the track; median_us / p99_us / allocations_per_step
//
// Run the physics on one core as the budget is stated: taskset -c 5 build/release/bench/level/bench_level.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/window/ScenePresenter.h"
#include "engine/window/Window.h"

#include "../render/AllocationCounter.h"
#include "GameApp.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A runtime set up as the game sets it up, with an in-memory store choosing motorbike 5.
struct Game {
    std::unique_ptr<sl::SettingsStore> store = sl::SettingsStore::inMemory();
    sl::Runtime runtime;
    sl::ScriptedInput throttle;
    Game() {
        sl::Log::setMinLevel(sl::LogLevel::Warning);
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        app::registerAllTypes();
        static bool audio = [] { return sl::AudioSystem::init(sl::AudioSystem::Mode::Null).ok(); }();
        (void)audio;
        runtime.setStore(store.get());
        sl::installDataServices(runtime);
        store->setInt("SelectedCar", 5);
        store->setInt("C_Level", 1); // the level scene spawns the layout of level 1
        if (auto r = sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json"); !r)
            SL_LOG_ERROR("bench", r.error());
    }
    bool load() {
        auto r = runtime.scenes().loadSceneNow("Level1");
        if (!r)
            SL_LOG_ERROR("bench", r.error());
        return r.ok();
    }
};

void BM_LoadLevel1(benchmark::State& state) {
    Game g;
    const auto cold = Clock::now();
    if (!g.load()) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    const double coldMs = msSince(cold);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g.load();
        ms.push_back(msSince(t0));
    }
    std::sort(ms.begin(), ms.end());
    state.counters["cold_ms"] = coldMs;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["objects"] = static_cast<double>(g.runtime.scenes().activeScene()->objects().size());
    g.runtime.scenes().unloadAll();
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RestartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sl::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    auto window = sl::Window::open(o);
    if (!window) {
        state.SkipWithError(("no GL context: " + window.error()).c_str());
        return;
    }
    sl::Renderer renderer;
    if (auto r = renderer.init(); !r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    {
        Game g;
        sl::ScenePresenter presenter(renderer);
        presenter.setScreenSize(o.width, o.height);
        g.runtime.setPresenter(&presenter);
        if (!g.load()) {
            state.SkipWithError("Level1 does not load");
            return;
        }
        for (int i = 0; i < 30; ++i) // shaders, meshes and glyphs uploaded
            g.runtime.frame(1.0f / 60.0f);
        glFinish();
        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            g.runtime.scenes().loadScene("Level1"); // replaces the scene at the end of this frame
            g.runtime.frame(1.0f / 60.0f);
            g.runtime.frame(1.0f / 60.0f);          // the new scene's first drawn frame
            glFinish();
            ms.push_back(msSince(t0));
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
        g.runtime.setPresenter(nullptr);
        g.runtime.scenes().unloadAll();
    }
}
BENCHMARK(BM_RestartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// N static pieces in rows beside and over the practice track: boxes (blocks, planks, walls) and tilted boxes
// (ramps), every one a collider without a body and a mesh, as a layout from the level tools lays them.
void addLayout(sl::Scene& scene, int pieces) {
    sl::SceneObject& root = scene.createObject("BenchLayout");
    for (int i = 0; i < pieces; ++i) {
        sl::SceneObject& p = scene.createObject("Piece" + std::to_string(i), &root.transform());
        const float side = (i % 3 == 0) ? 0.0f : (i % 3 == 1 ? -1.0f : 1.0f);
        const float z = -20.0f + static_cast<float>(i / 3) * 6.0f;
        const bool ramp = i % 5 == 0;
        p.transform().setLocalPosition({side * 9.0f + (ramp ? 0.0f : 0.5f * static_cast<float>(i % 4)),
                                        side == 0.0f ? -0.45f : 0.5f, z});
        p.transform().setLocalEulerAngles({ramp ? 348.0f : 0.0f, static_cast<float>(i * 7 % 30), 0.0f});
        p.transform().setLocalScale(side == 0.0f ? glm::vec3(8.0f, 0.1f, 5.5f) : glm::vec3(2.0f, 1.0f + (i % 3), 3.0f));
        p.addComponent<sl::BoxCollider>();
        auto& mesh = p.addComponent<sl::MeshDrawer>();
        mesh.mesh = ramp ? "ramp" : "box";
        mesh.material.color = {0.3f + 0.1f * (i % 5), 0.5f, 0.6f, 1.0f};
    }
}

void BM_LevelPhysicsStep(benchmark::State& state) {
    Game g;
    g.throttle.hold(0, 1LL << 40, 'w');
    g.runtime.input().setSource(&g.throttle);
    std::vector<double> us;
    us.reserve(1 << 20);
    long long allocations = 0, steps = 0;
    auto restart = [&] {
        if (!g.load())
            return false;
        addLayout(*g.runtime.scenes().activeScene(), static_cast<int>(state.range(0)));
        for (int i = 0; i < 50; ++i) // settle, wake what touches, let the first contacts be made
            g.runtime.frame(sl::Time::kPhysicsStep);
        return true;
    };
    if (!restart()) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    int sinceRestart = 0;
    for (auto _ : state) {
        if (++sinceRestart == 500) { // 10 s of riding: back to the start before the wall
            state.PauseTiming();
            restart();
            sinceRestart = 0;
            state.ResumeTiming();
        }
        const long long a0 = allocationCount();
        g.runtime.frame(sl::Time::kPhysicsStep); // exactly one physics step
        allocations += allocationCount() - a0;
        ++steps;
        us.push_back(g.runtime.time().lastFramePhysicsMilliseconds * 1000.0);
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max(1LL, steps));
    g.runtime.input().setSource(nullptr);
    g.runtime.scenes().unloadAll();
}
BENCHMARK(BM_LevelPhysicsStep)->Arg(0)->Arg(300)->Arg(1000)->ArgName("static_pieces")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
