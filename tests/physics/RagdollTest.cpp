// A ragdoll of eleven bodies and ten joints (cone-twist at hips, shoulders and neck, hinges at elbows and knees)
// dropped from 2 m: it comes to rest within a few seconds, every joint within its limits, no bone stretched.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"

namespace {

class RagdollTest : public sltest::PhysicsFixture {
protected:
    struct Bone {
        sl::SceneObject* object;
        sl::Joint* joint;
    };
    // A bone: a capsule from the object's origin along `length` (object local), its body and its joint.
    Bone bone(const std::string& name, sl::SceneObject* parent, const glm::vec3& offset, const glm::vec3& length,
              float radius, float mass, sl::JointKind kind) {
        sl::SceneObject& o = scene->createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setLocalPosition(offset);
        auto& cap = o.addComponent<sl::CapsuleCollider>();
        const glm::vec3 a = glm::abs(length);
        cap.setDirection(a.x > a.y && a.x > a.z ? 0 : a.y > a.z ? 1 : 2);
        cap.setRadius(radius);
        cap.setHeight(glm::length(length) + 2.0f * radius);
        cap.setCenter(0.5f * length);
        auto& rb = o.addComponent<sl::RigidBody>();
        rb.setMass(mass);
        rb.setAngularDrag(0.5f);
        sl::Joint* j = nullptr;
        if (parent) {
            j = &o.addComponent<sl::Joint>();
            j->kind = kind;
            j->connectedBody = parent->findComponent<sl::RigidBody>();
            j->axis = glm::normalize(length);
            if (kind == sl::JointKind::Hinge) {
                j->axis = glm::vec3(1, 0, 0);
                j->lowerLimit = 0.0f;
                j->upperLimit = 130.0f;
            } else {
                j->swingLimit = 50.0f;
                j->twistLimit = 25.0f;
            }
        }
        return {&o, j};
    }
};

TEST_F(RagdollTest, DroppedFromTwoMetresSettlesWithinItsLimits) {
    ground();
    using K = sl::JointKind;
    std::vector<Bone> bones;
    Bone hips = bone("Hips", nullptr, {0, 3.0f, 0}, {0, 0.2f, 0}, 0.13f, 10, K::ConeTwist);
    hips.object->transform().setPosition({0, 3.0f, 0}); // lowest point (the feet) about 2 m above the ground
    bones.push_back(hips);
    Bone chest = bone("Chest", hips.object, {0, 0.25f, 0}, {0, 0.3f, 0}, 0.15f, 12, K::ConeTwist);
    bones.push_back(chest);
    bones.push_back(bone("Head", chest.object, {0, 0.4f, 0}, {0, 0.15f, 0}, 0.11f, 4, K::ConeTwist));
    for (float side : {-1.0f, 1.0f}) {
        Bone arm = bone(side < 0 ? "lArm" : "rArm", chest.object, {side * 0.2f, 0.3f, 0}, {side * 0.28f, 0, 0}, 0.05f,
                        2, K::ConeTwist);
        bones.push_back(arm);
        bones.push_back(bone(side < 0 ? "lForearm" : "rForearm", arm.object, {side * 0.28f, 0, 0},
                             {side * 0.26f, 0, 0}, 0.045f, 1.5f, K::Hinge));
        Bone thigh = bone(side < 0 ? "lUpperLeg" : "rUpperLeg", hips.object, {side * 0.1f, -0.05f, 0},
                          {0, -0.42f, 0}, 0.07f, 7, K::ConeTwist);
        bones.push_back(thigh);
        bones.push_back(bone(side < 0 ? "lLeg" : "rLeg", thigh.object, {0, -0.42f, 0}, {0, -0.42f, 0}, 0.055f, 4,
                             K::Hinge));
    }
    ASSERT_EQ(bones.size(), 11u);
    // Give it a tumble, as a crash would.
    hips.object->findComponent<sl::RigidBody>()->setVelocity({3.0f, 0.0f, 2.0f});
    auto restLength = [](const Bone& b) {
        return glm::distance(b.object->transform().position(), b.object->transform().parent()
                                                                    ? b.object->transform().parent()->position()
                                                                    : b.object->transform().position());
    };
    std::vector<float> lengths;
    for (const Bone& b : bones)
        lengths.push_back(restLength(b));

    float worstSwingOver = 0.0f, worstHingeOver = 0.0f, worstStretch = 0.0f, restingStretch = 0.0f;
    for (int i = 0; i < 250; ++i) { // 5 s
        step();
        for (size_t k = 0; k < bones.size(); ++k) {
            const float st = std::abs(restLength(bones[k]) - lengths[k]);
            worstStretch = std::max(worstStretch, st);
            if (i >= 200)
                restingStretch = std::max(restingStretch, st);
            if (const sl::Joint* j = bones[k].joint) {
                ASSERT_TRUE(j->connected());
                if (j->kind == K::Hinge)
                    worstHingeOver = std::max({worstHingeOver, j->hingeDegrees() - j->upperLimit,
                                               j->lowerLimit - j->hingeDegrees()});
                else
                    worstSwingOver = std::max(worstSwingOver, j->swingDegrees() - j->swingLimit);
            }
        }
    }
    // The feet land at 6 m/s: a joint may give a few centimetres for a step or two, never more, and not at rest.
    EXPECT_LT(worstStretch, 0.08f) << "metres a joint came apart at worst";
    EXPECT_LT(restingStretch, 0.005f) << "metres a joint is apart at rest";
    EXPECT_LT(worstSwingOver, 10.0f) << "degrees past a cone's limit at worst";
    EXPECT_LT(worstHingeOver, 10.0f) << "degrees past a hinge's limit at worst";
    // At rest on the ground, every joint within its limits (a small give at the limit).
    for (const Bone& b : bones) {
        const auto* rb = b.object->findComponent<sl::RigidBody>();
        EXPECT_LT(glm::length(rb->velocity()), 0.05f) << b.object->name();
        EXPECT_GT(b.object->transform().position().y, 0.0f) << b.object->name();
        EXPECT_LT(b.object->transform().position().y, 0.6f) << b.object->name() << " lies on the ground";
        if (const sl::Joint* j = b.joint) {
            if (j->kind == K::Hinge) {
                EXPECT_GT(j->hingeDegrees(), j->lowerLimit - 3.0f) << b.object->name();
                EXPECT_LT(j->hingeDegrees(), j->upperLimit + 3.0f) << b.object->name();
            } else {
                EXPECT_LT(j->swingDegrees(), j->swingLimit + 3.0f) << b.object->name();
                EXPECT_LT(std::abs(j->twistDegrees()), j->twistLimit + 3.0f) << b.object->name();
            }
        }
    }
}

} // namespace
