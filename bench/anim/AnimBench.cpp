// The riders' animation at the frame's animation step: the controller of four layers (a 2D blend tree, stunts,
// reverse, slow speed) with the IK pass (two hands and the look-at), for one rider and for ten; and a ragdoll of
// eleven bodies and ten joints falling onto the ground and settling, per physics step. Allocations per iteration
// are reported (0 in steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/rider/biker_logic_mecanimBike.h"
#include "game/twowheel/MotorBikeControl.h"

namespace {
std::atomic<long long> gAllocations{0};
}
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void registerOnce() {
    static bool done = [] {
        auto& r = sl::TypeRegistry::global();
        sl::registerPhysicsTypes(r);
        sl::registerAudioTypes(r);
        sl::registerRenderTypes(r);
        game::registerGameTypes(r);
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        return true;
    }();
    (void)done;
}

struct Riders {
    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    game::MotorBikeControl* hub = nullptr;
    std::vector<sl::AnimationController*> controllers;

    explicit Riders(int n) {
        registerOnce();
        scene = &runtime.scenes().startEmptyScene("Riders");
        hub = &scene->createObject("gameScenario").addComponent<game::MotorBikeControl>();
        auto t = sl::Template::load("templates/motorbike5.json");
        for (int i = 0; i < n; ++i) {
            sl::SceneObject* bike = sl::spawn(**t, *scene, {3.0f * static_cast<float>(i), 50.0f, 0}, glm::quat(1, 0, 0, 0));
            controllers.push_back(bike->findComponentInChildren<sl::AnimationController>());
        }
        runtime.frame(0.001f); // starts the riders
    }
    // One animation step: parameters moving as a rider leans, then the controllers with their IK pass.
    void animate(int frame) {
        const float lean = std::sin(static_cast<float>(frame) * 0.05f);
        for (sl::AnimationController* c : controllers) {
            c->setFloat("lean", lean);
            c->setFloat("moveAlong", 0.5f * lean);
            c->setLayerWeight(3, 0.5f + 0.5f * lean);
            c->evaluate(1.0f / 60.0f);
        }
    }
};

void riders(benchmark::State& state, int n) {
    Riders r(n);
    int frame = 0;
    for (int i = 0; i < 100; ++i)
        r.animate(frame++);
    const long long before = gAllocations.load();
    for (auto _ : state)
        r.animate(frame++);
    state.counters["allocs/iter"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
void BM_OneRiderAnimation(benchmark::State& state) { riders(state, 1); }
void BM_TenRidersAnimation(benchmark::State& state) { riders(state, 10); }
BENCHMARK(BM_OneRiderAnimation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenRidersAnimation)->Unit(benchmark::kMicrosecond);

// The ragdoll template dropped from 1 m onto the ground with a crash's speed: each iteration is one physics
// step; after 250 steps (5 s, long settled) a fresh copy replaces it.
void BM_RagdollStep(benchmark::State& state) {
    registerOnce();
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Ragdoll");
    sl::SceneObject& ground = scene.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<sl::BoxCollider>().setSize({200, 1, 200});
    auto t = sl::Template::load("templates/char_ragDoll.json");
    sl::SceneObject* doll = nullptr;
    int steps = 0;
    auto drop = [&] {
        if (doll)
            scene.destroy(*doll);
        doll = sl::spawn(**t, scene, {0, 1.0f, 0}, glm::quat(1, 0, 0, 0));
        for (sl::RigidBody* b : std::vector<sl::RigidBody*>{doll->findComponentInChildren<sl::RigidBody>()})
            b->setVelocity({4, 0, 6});
        steps = 0;
    };
    drop();
    for (auto _ : state) {
        if (steps == 250) {
            state.PauseTiming();
            drop();
            runtime.frame(sl::Time::kPhysicsStep);
            state.ResumeTiming();
        }
        runtime.frame(sl::Time::kPhysicsStep);
        ++steps;
    }
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
