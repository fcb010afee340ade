// One physics step of a level-sized world: a vehicle riding on raycast wheels over a 20,000-triangle track
// among 50 dynamic crates at rest (asleep, or kept awake) and 3,000 small static objects. Reports the median
// and the 99th percentile of the step (median_us, p99_us), and the wheels' own share per vehicle.
// Bullet's box-against-triangle contacts are its expensive path (several triangles under each crate, one query
// each); the world keeps the contacts of a body that stays put (CompoundMeshAlgorithm), so awake crates resting on
// the mesh cost about as much as on box geometry (the _OnSlabs variants).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kGrid = 100;        // 100 × 100 quads = 20,000 triangles
constexpr float kCell = 2.0f;     // m: a 200 m square track
constexpr float kStart = -90.0f;  // m: where the vehicle starts, riding +z
constexpr float kTurn = 80.0f;    // m: where it is put back to the start

float trackHeight(float x, float z) { return 0.04f * std::sin(0.7f * x) * std::cos(0.5f * z); }

enum class Vehicle { Motorbike, Car };

struct Level {
    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    sl::PhysicsWorld* world = nullptr;
    sl::RigidBody* vehicle = nullptr;
    std::vector<sl::WheelCollider*> wheels;
    std::vector<sl::RigidBody*> crates;

    // keepAwake: the 50 crates never sleep. onSlabs: they stand on static boxes instead of the track mesh.
    Level(Vehicle kind, bool keepAwake, bool onSlabs = false) {
        sl::Log::setMinLevel(sl::LogLevel::Warning);
        scene = &runtime.scenes().startEmptyScene("bench");
        world = &scene->system<sl::PhysicsWorld>();
        buildTrack();
        buildStatics();
        buildCrates(onSlabs);
        buildVehicle(kind);
        // Let the crates settle (and fall asleep unless kept awake).
        for (int i = 0; i < 200; ++i)
            world->physicsStep(sl::Time::kPhysicsStep);
        keepAwake_ = keepAwake;
        for (sl::WheelCollider* w : wheels)
            if (w->object().name().find("rear") != std::string::npos)
                w->setMotorTorque(kind == Vehicle::Car ? 600.0f : 120.0f);
    }

    void buildTrack() {
        std::vector<glm::vec3> v;
        std::vector<uint32_t> idx;
        const float half = kGrid * kCell * 0.5f;
        for (int j = 0; j <= kGrid; ++j)
            for (int i = 0; i <= kGrid; ++i) {
                const float x = -half + i * kCell, z = -half + j * kCell;
                v.emplace_back(x, trackHeight(x, z), z);
            }
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                const uint32_t a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        scene->createObject("track").addComponent<sl::MeshCollider>().setMesh(std::move(v), std::move(idx));
    }

    // 3,000 small boxes (posts, cones, kerb stones) off the riding lane.
    void buildStatics() {
        int n = 0;
        for (int j = 0; n < 3000; ++j)
            for (int i = 0; i < 60 && n < 3000; ++i, ++n) {
                const float x = (i < 30 ? -95.0f + 3.0f * i : 8.0f + 3.0f * (i - 30));
                const float z = -95.0f + 3.8f * j;
                sl::SceneObject& o = scene->createObject("post");
                o.transform().setPosition({x, trackHeight(x, z) + 0.3f, z});
                o.addComponent<sl::BoxCollider>().setSize({0.3f, 0.6f, 0.3f});
            }
    }

    void buildCrates(bool onSlabs) {
        for (int i = 0; i < 50; ++i) {
            const float x = 6.0f + 2.5f * (i % 10), z = -40.0f + 8.0f * (i / 10);
            sl::SceneObject& o = scene->createObject("crate");
            o.transform().setPosition({x, trackHeight(x, z) + 0.5f, z});
            o.addComponent<sl::BoxCollider>().setSize({1, 1, 1});
            if (onSlabs) {
                // A static box floor under the crate (a loading bay, a platform): box-on-box contacts.
                sl::SceneObject& slab = scene->createObject("slab");
                slab.transform().setPosition({x, trackHeight(x, z) + 0.05f, z});
                slab.addComponent<sl::BoxCollider>().setSize({1.6f, 0.2f, 1.6f});
                o.transform().setPosition({x, trackHeight(x, z) + 0.65f, z});
            }
            auto& rb = o.addComponent<sl::RigidBody>();
            rb.setMass(30.0f);
            crates.push_back(&rb);
        }
    }

    void buildVehicle(Vehicle kind) {
        const bool car = kind == Vehicle::Car;
        sl::SceneObject& o = scene->createObject(car ? "car" : "motorbike");
        o.transform().setPosition({0, car ? 0.85f : 0.75f, kStart});
        o.addComponent<sl::BoxCollider>().setSize(car ? glm::vec3(1.8f, 0.5f, 4.0f) : glm::vec3(0.4f, 0.6f, 1.8f));
        vehicle = &o.addComponent<sl::RigidBody>();
        vehicle->setMass(car ? 1200.0f : 200.0f);
        vehicle->setDrag(0.2f); // air resistance: a top speed of about 14 m/s (car) and 9 m/s (motorbike)
        if (!car)
            vehicle->setFrozenRotation({false, true, true}); // no rider to balance it: keep it upright
        const std::vector<glm::vec3> at = car ? std::vector<glm::vec3>{{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f},
                                                                      {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}}
                                              : std::vector<glm::vec3>{{0, -0.3f, 0.7f}, {0, -0.3f, -0.7f}};
        for (size_t i = 0; i < at.size(); ++i) {
            const bool rear = at[i].z < 0.0f;
            sl::SceneObject& w = scene->createObject(rear ? "rear" : "front", &o.transform());
            w.transform().setLocalPosition(at[i]);
            auto& wc = w.addComponent<sl::WheelCollider>();
            wc.setRadius(car ? 0.35f : 0.32f);
            wc.setSuspensionDistance(car ? 0.3f : 0.2f);
            wheels.push_back(&wc);
        }
    }

    bool keepAwake_ = false;

    void step() {
        if (keepAwake_)
            for (sl::RigidBody* c : crates)
                c->wakeUp();
        world->physicsStep(sl::Time::kPhysicsStep);
        if (vehicle->position().z > kTurn) {
            vehicle->setPosition({0, vehicle->position().y, kStart});
        }
    }
};

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void stepBench(benchmark::State& state, Vehicle kind, bool awake, bool onSlabs = false) {
    Level level(kind, awake, onSlabs);
    std::vector<double> us;
    us.reserve(20000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.step();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report(state, us);
    state.counters["speed_m_s"] = glm::length(level.vehicle->velocity());
    state.counters["upright"] = level.vehicle->transform().up().y; // 1 = still on its wheels
}

// The wheels alone: ground probes, suspension, tyre model and their forces, for one vehicle.
void wheelBench(benchmark::State& state, Vehicle kind) {
    Level level(kind, false);
    for (int i = 0; i < 100; ++i)
        level.step(); // get it rolling
    std::vector<double> us;
    us.reserve(20000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (sl::WheelCollider* w : level.wheels)
            w->simulate(sl::Time::kPhysicsStep, sl::PhysicsWorld::kGravity);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report(state, us);
}

void BM_Step_Motorbike(benchmark::State& s) { stepBench(s, Vehicle::Motorbike, false); }
void BM_Step_Motorbike_AllAwake(benchmark::State& s) { stepBench(s, Vehicle::Motorbike, true); }
void BM_Step_Motorbike_AllAwake_OnSlabs(benchmark::State& s) { stepBench(s, Vehicle::Motorbike, true, true); }
void BM_Step_Car(benchmark::State& s) { stepBench(s, Vehicle::Car, false); }
void BM_Step_Car_AllAwake(benchmark::State& s) { stepBench(s, Vehicle::Car, true); }
void BM_Step_Car_AllAwake_OnSlabs(benchmark::State& s) { stepBench(s, Vehicle::Car, true, true); }
void BM_Wheels_Motorbike(benchmark::State& s) { wheelBench(s, Vehicle::Motorbike); }
void BM_Wheels_Car(benchmark::State& s) { wheelBench(s, Vehicle::Car); }

BENCHMARK(BM_Step_Motorbike)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Motorbike_AllAwake)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Motorbike_AllAwake_OnSlabs)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Car)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Car_AllAwake)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Car_AllAwake_OnSlabs)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wheels_Motorbike)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wheels_Car)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
