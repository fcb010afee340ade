// One physics step of a car on a level-sized track: the car controller (four wheels, tyre model, aids, ground
// materials, contacts) and the world's step (wheel probes, Bullet, contact hooks) over a 20,000-triangle track
// among 3,000 small static objects. Reports the median and the 99th percentile (median_us, p99_us). And the
// car audio's work of a step and a frame (engine, whines, bumps, scrapes, wind, tyres).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"
#include "game/car/GroundMaterialManager.h"
#include "game/car/VehicleAudio.h"
#include "game/car/VehicleController.h"

namespace {

constexpr int kGrid = 100;    // 100 × 100 quads = 20,000 triangles
constexpr float kCell = 2.0f; // m: a 200 m square track

// Gentle bumps of at most 4 cm either way. The mesh and the posts both take their height from
// here, so the posts stand on the surface.
float trackHeight(float x, float z) { return 0.04f * std::sin(0.7f * x) * std::cos(0.5f * z); }

// If the car template fails to load or spawn, the constructor returns early and car, audio and
// body stay null, so check for that before calling inputs().
struct CarLevel {
    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    sl::PhysicsWorld* world = nullptr;
    game::VehicleController* car = nullptr;
    game::VehicleAudio* audio = nullptr;
    sl::RigidBody* body = nullptr;
    int steps = 0;

    CarLevel() {
        sl::Log::setMinLevel(sl::LogLevel::Warning);
        auto& r = sl::TypeRegistry::global();
        // The type registry is global while each benchmark builds its own CarLevel, so a group is
        // registered only if one of its types is not there yet.
        if (!r.find("RigidBody"))
            sl::registerPhysicsTypes(r);
        if (!r.find("MeshDrawer"))
            sl::registerRenderTypes(r);
        if (!r.find("AudioSource"))
            sl::registerAudioTypes(r);
        if (!r.find("VehicleController"))
            game::registerGameTypes(r);
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        scene = &runtime.scenes().startEmptyScene("bench");
        world = &scene->system<sl::PhysicsWorld>();
        auto& grounds = scene->createObject("GroundMaterials").addComponent<game::GroundMaterialManager>();
        grounds.groundMaterials = {{"asphalt", 1.0f, 0.1f, {}, {}, game::GroundMaterial::SurfaceType::Hard}};
        std::vector<glm::vec3> v;
        std::vector<uint32_t> idx;
        const float half = kGrid * kCell * 0.5f;
        // A grid of 100 quads a side needs 101 vertices a side; x and z run from -100 to 100 m.
        for (int j = 0; j <= kGrid; ++j)
            for (int i = 0; i <= kGrid; ++i) {
                const float x = -half + i * kCell, z = -half + j * kCell;
                v.emplace_back(x, trackHeight(x, z), z);
            }
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                // a and b are neighbours in one row, c and d the same pair in the next. For the
                // first quad they are 0, 1, 101 and 102, giving triangles (0, 101, 1) and (1, 101,
                // 102), both wound so that their normals point up.
                const uint32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        auto& track = scene->createObject("track").addComponent<sl::MeshCollider>();
        track.setMesh(std::move(v), std::move(idx));
        track.setMaterial({"asphalt", 0.9f, 0.0f});
        int n = 0;
        // Rows of 60 posts, so 3,000 fill 50 rows from z = -95 to about 91. In each row x jumps
        // from -8 to 30, which leaves a lane without posts around the car's start at x = 0.
        for (int j = 0; n < 3000; ++j)
            for (int i = 0; i < 60 && n < 3000; ++i, ++n) {
                const float x = (i < 30 ? -95.0f + 3.0f * i : 30.0f + 2.0f * (i - 30));
                const float z = -95.0f + 3.8f * j;
                sl::SceneObject& o = scene->createObject("post");
                // Half the post's 0.6 m height, so its base is at ground level.
                o.transform().setPosition({x, trackHeight(x, z) + 0.3f, z});
                o.addComponent<sl::BoxCollider>().setSize({0.3f, 0.6f, 0.3f});
            }
        auto t = sl::Template::load("templates/car1.json");
        sl::SceneObject* root = t ? sl::spawn(**t, *scene, {0, 0.2f, -80.0f}, glm::quat(1, 0, 0, 0)) : nullptr;
        if (!root)
            return;
        car = root->findComponent<game::VehicleController>();
        audio = root->findComponent<game::VehicleAudio>();
        body = root->findComponent<sl::RigidBody>();
        // Lets the car drop onto its wheels and settle before anything is measured.
        for (int i = 0; i < 100; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }

    // Drives laps: throttle, a gentle weave, and a brake into each turn back.
    void inputs() {
        ++steps;
        // The cycle is 600 steps: full throttle for three blocks of 150, then braking at 0.6 for
        // one. Step 449 gives block 2 and still accelerates; step 450 gives block 3 and brakes.
        car->throttleInput = (steps / 150) % 4 == 3 ? 0.0f : 1.0f;
        car->brakeInput = (steps / 150) % 4 == 3 ? 0.6f : 0.0f;
        car->steerInput = 0.3f * std::sin(0.01f * static_cast<float>(steps));
        // Puts the car back at the start, already rolling at 10 m/s, well before it can reach the
        // track's edge at 100 m.
        if (std::fabs(body->position().x) > 20.0f || std::fabs(body->position().z) > 85.0f) {
            body->setPosition({0, 1.0f, -80.0f});
            body->setRotation(glm::quat(1, 0, 0, 0));
            body->setVelocity({0, 0, 10});
        }
    }
};

using Clock = std::chrono::steady_clock;

// Sorts the samples in place, so their time order is lost, and needs at least one. With 10,000
// samples the counters read indices 5000 and 9900.
void report(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

// Calls the controller and the world step directly instead of running a whole frame, so the
// samples hold just these two. The inputs are set before the clock starts, and t1 splits off the
// controller's share.
void BM_CarStep(benchmark::State& state) {
    CarLevel level;
    if (!level.car) {
        state.SkipWithError("car1 did not spawn");
        return;
    }
    std::vector<double> us, controller;
    // Room for more samples than the iterations set below, so that push_back does not reallocate
    // during the run.
    us.reserve(20000);
    controller.reserve(20000);
    float topSpeed = 0.0f;
    for (auto _ : state) {
        level.inputs();
        const auto t0 = Clock::now();
        level.car->onPhysicsStep();
        const auto t1 = Clock::now();
        level.world->physicsStep(sl::Time::kPhysicsStep);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        controller.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        topSpeed = std::max(topSpeed, std::fabs(level.car->speed()));
    }
    report(state, us);
    // Sorted here rather than through report(), which would overwrite the median_us and p99_us of
    // the whole step.
    std::sort(controller.begin(), controller.end());
    state.counters["controller_median_us"] = controller[controller.size() / 2];
    state.counters["top_speed_m_s"] = topSpeed;
    // Height of the car's up axis after the last step: 1 is level, 0 is on its side, negative is
    // overturned. It shows whether the timings came from a car still on its wheels.
    state.counters["upright"] = level.car->transform().up().y;
}

// The car and the world are stepped before the clock starts, so the audio works on a moving car's
// state but their cost stays out of the samples. Each sample is one audio physics step plus one
// audio frame.
void BM_CarAudioStep(benchmark::State& state) {
    CarLevel level;
    if (!level.audio) {
        state.SkipWithError("car1 has no audio");
        return;
    }
    std::vector<double> us;
    us.reserve(20000);
    for (auto _ : state) {
        level.inputs();
        level.car->onPhysicsStep();
        level.world->physicsStep(sl::Time::kPhysicsStep);
        const auto t0 = Clock::now();
        level.audio->onPhysicsStep();
        level.audio->onFrame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report(state, us);
}

} // namespace

// A fixed count keeps the samples within the reserved space and makes every run drive the same
// number of steps.
BENCHMARK(BM_CarStep)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarAudioStep)->Iterations(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
