/*
 * Gives each car test a fresh runtime with one ground box and drives a spawned car by writing its
 * inputs and advancing frames. SetUp builds the scene, after which a test or derived fixture calls
 * spawnCar; until then car and body are null, and drive, forwardSpeed and wheel must not be used.
 * Time passes only through step, so inputs and velocities set by a test take effect at the next
 * step. The selected car, the reset point and the asset directory are global, so TearDown clears
 * them for the next test.
 */
#pragma once
// A flat test ground (asphalt, a wall 40 m ahead), the car input on "gameScenario" and one car spawned from its
// template, in the real physics world.
#include <gtest/gtest.h>

#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/car/VehicleController.h"
#include "game/car/VehicleStandardInput.h"
#include "game/vehicles/VehicleManager.h"

namespace sltest {

class CarFixture : public ::testing::Test {
protected:
    // Runs once per test suite, while the type registry lives as long as the process. A later
    // suite in the same run therefore finds render, audio and game types already present, and the
    // lookups keep them from being registered twice.
    static void SetUpTestSuite() {
        auto& r = sl::TypeRegistry::global();
        sl::registerPhysicsTypes(r);
        if (!r.find("MeshDrawer"))
            sl::registerRenderTypes(r);
        if (!r.find("AudioSource"))
            sl::registerAudioTypes(r);
        if (!r.find("VehicleController"))
            game::registerGameTypes(r);
    }

    sl::Runtime runtime;
    // These three pointers do not own anything; the runtime above owns the scene and its objects.
    sl::Scene* scene = nullptr;
    game::VehicleController* car = nullptr;
    sl::RigidBody* body = nullptr;

    void SetUp() override {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        game::setLevelResetPoint(nullptr);
        scene = &runtime.scenes().startEmptyScene("carGround");
        sl::SceneObject& ground = scene->createObject("ground");
        // The box is 1 m thick, so a centre at -0.5 puts its upper face at y = 0, the height that
        // spawn positions are measured from.
        ground.transform().setPosition({0, -0.5f, 0});
        auto& box = ground.addComponent<sl::BoxCollider>();
        box.setSize({2000, 1, 2000});
        box.setMaterial({"asphalt", 0.9f, 0.0f});
    }
    void TearDown() override {
        game::VehicleManager::SelectedCar = nullptr;
        game::setLevelResetPoint(nullptr);
        sl::setAssetDirectory({});
    }

    // Spawns car n (1 ... 4) resting on the ground.
    void spawnCar(int n, const glm::vec3& at = {0, 0.05f, 0}, int settleSteps = 60) {
        auto t = sl::Template::load("templates/car" + std::to_string(n) + ".json");
        ASSERT_TRUE(t) << t.error();
        sl::SceneObject* root = sl::spawn(**t, *scene, at, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(root);
        car = root->findComponent<game::VehicleController>();
        body = root->findComponent<sl::RigidBody>();
        ASSERT_TRUE(car && body);
        // Selected before the settling steps, so that whatever looks for the selected car finds it
        // from the first frame on.
        game::VehicleManager::SelectedCar = root->ref();
        step(settleSteps);
    }
    void step(int n = 1) {
        // Each frame lasts exactly one physics step of 0.02 s, so counts convert directly: 50
        // steps are one second.
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }
    // Sets all four inputs, so an omitted one returns to 0: drive(1) also releases brake, steering
    // and handbrake. The values go straight to the controller and stay until something overwrites
    // them.
    void drive(float throttle, float brake = 0, float steer = 0, float handbrake = 0) {
        car->throttleInput = throttle;
        car->brakeInput = brake;
        car->steerInput = steer;
        car->handbrakeInput = handbrake;
    }
    // Signed: negative while the car rolls backwards, and near zero in a pure sideways slide.
    float forwardSpeed() const { return glm::dot(body->velocity(), car->transform().forward()); }
    const game::VehicleController::WheelData& wheel(int i) const { return car->wheelData()[static_cast<size_t>(i)]; }
};

} // namespace sltest
