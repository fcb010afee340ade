#pragma once
// A running empty scene with its physics world, and builders for the usual test objects.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sltest {

class PhysicsFixture : public ::testing::Test {
protected:
    sl::Runtime runtime;
    sl::Scene* scene = &runtime.scenes().startEmptyScene("physics");

    sl::PhysicsWorld& world() { return scene->system<sl::PhysicsWorld>(); }
    // One frame of exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            runtime.frame(sl::Time::kPhysicsStep);
    }

    // A static box (no body): ground, walls, trigger volumes.
    sl::SceneObject& staticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                               bool trigger = false) {
        sl::SceneObject& o = scene->createObject(name);
        o.transform().setPosition(position);
        auto& box = o.addComponent<sl::BoxCollider>();
        box.setSize(size);
        box.setTrigger(trigger);
        return o;
    }
    sl::SceneObject& ground() { return staticBox("ground", {0, -0.5f, 0}, {200, 1, 200}); }

    // A dynamic body with one collider (box when size.y > 0, else a sphere of radius size.x).
    sl::RigidBody& body(const std::string& name, const glm::vec3& position, float mass, const glm::vec3& size) {
        sl::SceneObject& o = scene->createObject(name);
        o.transform().setPosition(position);
        if (size.y > 0.0f)
            o.addComponent<sl::BoxCollider>().setSize(size);
        else
            o.addComponent<sl::SphereCollider>().setRadius(size.x);
        auto& rb = o.addComponent<sl::RigidBody>();
        rb.setMass(mass);
        return rb;
    }

    // A 4 m × 1.8 m car-like chassis on four wheels (wheel objects under the chassis, 0.5 m below it).
    sl::RigidBody& fourWheeler(const glm::vec3& position, float mass, sl::WheelCollider* wheels[4]) {
        sl::RigidBody& rb = body("chassis", position, mass, {1.8f, 0.5f, 4.0f});
        const glm::vec3 corners[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            sl::SceneObject& w = scene->createObject("wheel" + std::to_string(i), &rb.transform());
            w.transform().setLocalPosition(corners[i]);
            wheels[i] = &w.addComponent<sl::WheelCollider>();
            wheels[i]->setRadius(0.35f);
            wheels[i]->setSuspensionDistance(0.3f);
        }
        return rb;
    }
};

} // namespace sltest
