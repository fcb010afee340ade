#pragma once
// A joint between the rigid body on its own object and `connectedBody` (a ragdoll's bone and its parent bone).
// The anchor is the object's origin; the frames are taken from both bodies' poses when the joint first connects,
// so the pose the bodies have then is the joint's rest pose.
//
// Cone-twist (shoulders, hips, neck): the bone may swing within a cone of `swingLimit` degrees around its twist
// axis and twist about it by ± `twistLimit` degrees. Hinge (elbows, knees): one turn about `axis`, from
// `lowerLimit` to `upperLimit` degrees. `softness` (0 … 1) is how much of a limit may give before it pushes
// back fully (Bullet's limit softness; 1 = hard limit at once, lower values start resisting earlier).
// Axes are in the object's local frame.
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class btTypedConstraint;

namespace sl {

class RigidBody;
class PhysicsWorld;

enum class JointKind { ConeTwist = 0, Hinge = 1 };

class Joint : public Component {
public:
    JointKind kind = JointKind::ConeTwist;
    Ref<RigidBody> connectedBody;        // the parent bone's body; none joins the body to the world
    glm::vec3 axis{0.0f, 1.0f, 0.0f};    // twist axis (cone-twist) or hinge axis, object local
    float swingLimit = 45.0f;            // degrees, cone half-angle (cone-twist)
    float twistLimit = 20.0f;            // degrees either way (cone-twist)
    float lowerLimit = 0.0f;             // degrees (hinge)
    float upperLimit = 120.0f;           // degrees (hinge)
    float softness = 0.9f;               // 0 … 1

    Joint();
    ~Joint() override;
    void onEnable() override;
    void onDisable() override;

    bool connected() const { return constraint_ != nullptr; }
    // The current angles for tests and tools: the swing off the rest axis and the twist (cone-twist), or the
    // hinge angle, degrees, measured between the two bodies' joint frames.
    float swingDegrees() const;
    float twistDegrees() const;
    float hingeDegrees() const;

    // For the physics world.
    bool connect(PhysicsWorld& world);
    void disconnect();
    bool involves(const RigidBody& body) const;
    int worldIndex_ = -1;

private:
    std::unique_ptr<btTypedConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
    RigidBody* own_ = nullptr;
    RigidBody* other_ = nullptr;
};

} // namespace sl
