// Determinism: the same world stepped with the same input gives the same state, bit for bit.
#include <cstring>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

// A car driving and steering among falling boxes and a trigger; returns every body's pose and velocity and
// every wheel's spin after `steps` steps.
std::vector<float> run(int steps) {
    // The runtime is local, so each call builds its world from nothing and carries no state over
    // from an earlier run.
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("determinism");
    sl::SceneObject& ground = scene.createObject("ground");
    // The box is 1 thick, so its top lies at height 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<sl::BoxCollider>().setSize({100, 1, 100});
    sl::SceneObject& gate = scene.createObject("gate");
    gate.transform().setPosition({0, 1, 6});
    auto& gateBox = gate.addComponent<sl::BoxCollider>();
    gateBox.setSize({4, 2, 1});
    // A trigger detects overlaps without pushing, which brings that path into the run too.
    gateBox.setTrigger(true);

    std::vector<sl::RigidBody*> bodies;
    sl::SceneObject& car = scene.createObject("car");
    car.transform().setPosition({0, 0.9f, 0});
    car.addComponent<sl::BoxCollider>().setSize({1.8f, 0.5f, 4});
    auto& carBody = car.addComponent<sl::RigidBody>();
    carBody.setMass(1200);
    // The car goes in first, so the first three floats of the result are its position; it starts
    // at x = 0 and z = 0.
    bodies.push_back(&carBody);
    std::vector<sl::WheelCollider*> wheels;
    // Wheels 0 and 1 sit at positive z and are steered below; 2 and 3 sit at negative z and are
    // driven.
    const glm::vec3 corners[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (const glm::vec3& c : corners) {
        sl::SceneObject& w = scene.createObject("wheel", &car.transform());
        w.transform().setLocalPosition(c);
        auto& wc = w.addComponent<sl::WheelCollider>();
        wc.setRadius(0.35f);
        wheels.push_back(&wc);
    }
    for (int i = 0; i < 8; ++i) {
        sl::SceneObject& o = scene.createObject("crate");
        // The crates are staggered from (-3, 2, 8) to (3.3, 11.1, 10.1), so they land at different
        // times.
        o.transform().setPosition({-3.0f + 0.9f * i, 2.0f + 1.3f * i, 8.0f + 0.3f * i});
        o.transform().setEulerAngles({11.0f * i, 7.0f * i, 3.0f * i});
        // Odd crates are spheres and even ones boxes, which mixes the contact shapes.
        if (i % 2)
            o.addComponent<sl::SphereCollider>().setRadius(0.4f);
        else
            o.addComponent<sl::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
        auto& rb = o.addComponent<sl::RigidBody>();
        rb.setMass(20.0f + i);
        bodies.push_back(&rb);
    }
    // The input depends on the step number alone, so two runs receive the same input. The car gets
    // 60 steps to settle before the motor starts.
    for (int s = 0; s < steps; ++s) {
        const float throttle = s < 60 ? 0.0f : 500.0f;
        wheels[2]->setMotorTorque(throttle);
        wheels[3]->setMotorTorque(throttle);
        wheels[0]->setSteerAngle(s > 150 ? 15.0f : 0.0f);
        wheels[1]->setSteerAngle(s > 150 ? 15.0f : 0.0f);
        // One push, applied off the car's centre so that it also turns the body.
        if (s == 100)
            carBody.addForceAtPosition({0, 5000, 0}, carBody.position() + glm::vec3(0.5f, 0, 1));
        // Each frame lasts exactly one physics step.
        runtime.frame(sl::Time::kPhysicsStep);
    }
    std::vector<float> state;
    for (sl::RigidBody* b : bodies) {
        const glm::vec3 p = b->position(), v = b->velocity(), w = b->angularVelocity();
        const glm::quat q = b->rotation();
        // Thirteen floats per body; nine bodies and four wheel spins make 9 * 13 + 4 = 121.
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z});
    }
    for (sl::WheelCollider* w : wheels)
        state.push_back(w->angularVelocity());
    return state;
}

TEST(Determinism, TwoIdenticalWorldsStayBitIdentical) {
    const std::vector<float> a = run(300);
    const std::vector<float> b = run(300);
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different. The
    // sizes must match first, since the length comes from a alone.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And the run did something: the car moved off.
    EXPECT_GT(std::abs(a[2]) + std::abs(a[0]), 1.0f);
}

} // namespace
