// The two-wheelers' effects per frame: 2,000 live skid marks (each step fades every mark, drops the expired ones
// and lays two new ones, as a long slide does) and the dashboard's immediate-mode drawing. Reports allocations
// per iteration (0 in steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/ImmediateLayer.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/TextureFiles.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/rider/Speedometer.h"
#include "game/rider/skidMarksDestroyBike.h"

namespace {
// Counts calls to the replaced global operator new while two effects run in tight loops. Each
// benchmark first warms up, then takes a snapshot of the shared counter, and finally divides the
// difference by the iterations. The effects are called directly rather than through whole runtime
// frames, so the figures cover little else.
std::atomic<long long> gAllocations{0};
}
// malloc(0) may return null, which would look like a failure here, so a request for zero bytes
// asks for one.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A mark template whose marks live 1,000 steps, so two a step keep 2,000 alive.
void BM_SkidMarks2000(benchmark::State& state) {
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Marks");
    sl::SceneObject& t = scene.createObject("SkidMark");
    sl::SceneObject& mesh = scene.createObject("skidPrefabMesh");
    mesh.transform().setParent(&t.transform());
    mesh.addComponent<sl::MeshDrawer>().material.color = {0.06f, 0.06f, 0.06f, 0.8f};
    auto& marks = t.addComponent<game::skidMarksDestroyBike>();
    // The 2,000 marks rest on a step of 0.02: 20 / 0.02 = 1,000 steps, times two marks a step.
    marks.destoryThisTime = 20;
    runtime.frame(sl::Time::kPhysicsStep);
    glm::vec3 at{0.0f};
    const glm::quat r(1, 0, 0, 0);
    // Existing marks age before new ones are laid, so a new mark is first aged on the following
    // step. The first call lays marks at z = 0.1 and 0.8.
    auto step = [&] {
        marks.onPhysicsStep();
        at.z += 0.1f;
        marks.lay(at, r, {0, 1, 0});
        marks.lay(at + glm::vec3(0, 0, 0.7f), r, {0, 1, 0});
    };
    // 1,100 steps exceed the 1,000-step life, so marks are already expiring as fast as they are
    // laid when counting starts.
    for (int i = 0; i < 1100; ++i)
        step();
    const long long before = gAllocations.load();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(marks.liveMarks());
    }
    state.counters["marks"] = marks.liveMarks();
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SkidMarks2000);

void BM_Dashboard(benchmark::State& state) {
    sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Dash");
    auto& dash = scene.createObject("Dashboard").addComponent<game::Speedometer>();
    dash.GUIDashboard = "textures/dashboard/speed_dial";
    dash.chronoTex = "textures/dashboard/rpm_dial";
    dash.dashboardArrow = "textures/dashboard/needle";
    dash.topSpeed = 200;
    dash.stopAngle = dash.stopRPMAngle = 135;
    dash.topSpeedAngle = dash.topRPMAngle = 405;
    dash.topRPM = 10000;
    runtime.input().setScreenSize(2400, 1080);
    sl::ImmediateLayer& layer = sl::ImmediateLayer::instance();
    dash.onDraw(); // loads the pictures once
    layer.clear();
    const long long before = gAllocations.load();
    float speed = 0.0f;
    for (auto _ : state) {
        // Speed climbs by 0.7 to about 200.2, then restarts at 0. At 200 the RPM is 10,000, so
        // both dials reach their top together.
        speed = speed > 200.0f ? 0.0f : speed + 0.7f;
        dash.speed = speed;
        dash.RPM = speed * 50.0f;
        dash.onDraw();
        benchmark::DoNotOptimize(layer.quads().data());
        // Without this the shared layer would gather quads from every iteration, and its growth
        // would show up as allocations.
        layer.clear();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Dashboard);

} // namespace

BENCHMARK_MAIN();
