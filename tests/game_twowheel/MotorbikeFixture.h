/*
 * Gives each test its own runtime with a hub and a ground, and advances it one physics step at a
 * time. Component types are registered before the suite's first test, SetUp builds the scene, and
 * the test itself calls spawnBike, which fills in bike and body. From then on a test writes its
 * input into the hub, calls step and reads the results from the bike, its body and the class-wide
 * values of pro_bike5Bike.
 */
#pragma once
// A flat test ground with the hub object and one motorbike spawned from its template, in the real physics world.
#include <gtest/gtest.h>

#include "engine/audio/AudioTypes.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace sltest {

class MotorbikeFixture : public ::testing::Test {
protected:
    // The type registry is global and may already be filled by another suite in the same process,
    // so one type of each group is looked up before that group is registered.
    static void SetUpTestSuite() {
        auto& r = sl::TypeRegistry::global();
        if (!r.find("RigidBody"))
            sl::registerPhysicsTypes(r);
        if (!r.find("AudioSource")) // the motorbikes carry their engine sound and skid-mark look
            sl::registerAudioTypes(r);
        if (!r.find("MeshDrawer"))
            sl::registerRenderTypes(r);
        if (!r.find("pro_bike5Bike"))
            game::registerGameTypes(r);
    }

    sl::Runtime runtime;
    sl::Scene* scene = nullptr;
    game::MotorBikeControl* hub = nullptr;
    game::pro_bike5Bike* bike = nullptr;
    sl::RigidBody* body = nullptr;

    void SetUp() override {
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        game::pro_bike5Bike::bikeSpeed = 0.0f; // class-wide values outlive a level
        // A test that ended in reverse would otherwise start the next one in reverse.
        game::pro_bike5Bike::isReverseOn = false;
        game::pro_bike5Bike::EngineRPM = 0.0f;
        scene = &runtime.scenes().startEmptyScene("testGround");
        hub = &scene->createObject("gameScenario").addComponent<game::MotorBikeControl>();
        sl::SceneObject& ground = scene->createObject("ground");
        // The box is 1 m high and centred at -0.5, which puts its top at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sl::BoxCollider>().setSize({2000, 1, 2000});
    }
    void TearDown() override { sl::setAssetDirectory({}); }

    // Spawns motorbike n (5, 6 or 7) standing on the ground and lets it settle.
    void spawnBike(int n, const glm::vec3& at = {0, 0.75f, 0}, int settleSteps = 50) {
        auto t = sl::Template::load("templates/motorbike" + std::to_string(n) + ".json");
        ASSERT_TRUE(t) << t.error();
        sl::SceneObject* root = sl::spawn(**t, *scene, at, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(root);
        // Points both members at the newest motorbike; one spawned earlier stays in the scene
        // until the test destroys it.
        bike = root->findComponent<game::pro_bike5Bike>();
        body = root->findComponent<sl::RigidBody>();
        ASSERT_TRUE(bike && body);
        step(settleSteps);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }
    // Angles run from 0 to 360, so 10° nose up reads as 350 and 10° nose down as 10.
    float pitch() const { return bike->transform().localEulerAngles().x; }
    float roll() const { return bike->transform().localEulerAngles().z; }
    // Signed, unlike bikeSpeed: negative when rolling backwards.
    float forwardSpeed() const { return glm::dot(body->velocity(), bike->transform().forward()); }
};

} // namespace sltest
