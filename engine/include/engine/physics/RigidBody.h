#pragma once
// A rigid body: makes its object (and the colliders on it and on children without a body of their own) move
// under gravity, forces and contacts. SI units throughout: kg, m, s, N, rad.
//
// Pose: the object's transform is the body's pose. The world writes it after every step (dynamic bodies) and
// reads it before every step (kinematic bodies, and dynamic ones whose transform was moved by other code, which
// teleports them keeping their velocity).
//
// Drag: each step, velocity v becomes (v + a·dt) / (1 + drag·dt) and angular velocity likewise with angularDrag,
// where a is the acceleration from gravity and forces of that step (dt = 0.02 s). So a body falling with drag d
// tends to the speed g / d.
//
// Centre of mass: in the object's local axes (unscaled), m. It is computed from the colliders unless set; it may
// be moved at any time (every step if need be) and the inertia tensor stays as it is. The inertia tensor is the
// diagonal in the object's local axes, kg·m², computed from the colliders' bounds and the mass about the
// colliders' own centre unless set (so moving the centre of mass, before or after the body is built, never
// changes it).
//
// Bad input: a force, torque, velocity, mass or pose that is not finite is refused (the call does nothing) and
// logged once per body, so no input can poison the world.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace sl {

class Collider;
class PhysicsWorld;
class TypeRegistry;

enum class ForceMode {
    Force,          // N, applied over the step
    Acceleration,   // m/s², over the step, whatever the mass
    Impulse,        // N·s, at once
    VelocityChange, // m/s, at once, whatever the mass
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    // Mass, kg (> 0).
    float mass() const { return mass_; }
    void setMass(float kg);
    // Linear and angular drag, 1/s (≥ 0); see the header comment for the formula.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);

    // A kinematic body follows its transform, pushes dynamic bodies and is not moved by forces or contacts.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);

    // Motion interpolation for drawing: between steps the transform shows a blend of the last two step poses.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool on) { interpolate_ = on; }

    // Velocities in world space: m/s and rad/s (of the centre of mass).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // Velocity of a world point moving with the body, m/s.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 relativePointVelocity(const glm::vec3& localPoint) const;

    float maxAngularVelocity() const { return maxAngularVelocity_; } // rad/s
    void setMaxAngularVelocity(float radPerSecond);
    // The fastest the solver pushes this body out of a penetration, m/s (infinite by default).
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void setMaxDepenetrationVelocity(float metresPerSecond);

    glm::vec3 centerOfMass() const { return centerOfMass_; } // object local, m
    void setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass(); // back to the colliders' centre
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 inertiaTensor() const { return inertia_; } // kg·m², diagonal in local axes
    void setInertiaTensor(const glm::vec3& diagonal);
    void resetInertiaTensor(); // back to the value from the colliders

    // Frozen rotation about world axes x, y, z: contacts and torques no longer turn the body about them.
    glm::bvec3 frozenRotation() const { return glm::bvec3(freezeRotationX_, freezeRotationY_, freezeRotationZ_); }
    void setFrozenRotation(const glm::bvec3& axes);
    void setFreezeRotation(bool all) { setFrozenRotation(glm::bvec3(all)); }
    // Frozen position along world axes.
    glm::bvec3 frozenPosition() const { return glm::bvec3(freezePositionX_, freezePositionY_, freezePositionZ_); }
    void setFrozenPosition(const glm::bvec3& axes);

    // A body at rest for a while sleeps (costs nothing) until something touches it or a force wakes it.
    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // Pose of the object, world. Setting it teleports the body (velocities stay) and the transform.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);

    // Forces. They act during the next physics step (Force, Acceleration) or at once (Impulse,
    // VelocityChange), and wake the body. Forces on a kinematic body are ignored.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force); // N·m (world)
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    bool inWorld() const { return world_ != nullptr; }
    uint64_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal, for the physics module.
    // A force at a world point without waking the body (wheels), N.
    void applyInternalForce(const glm::vec3& force, const glm::vec3& worldPoint);
    btRigidBody* bulletBody() const { return body_.get(); }
    Collider* colliderAt(int childIndex) const;
    glm::vec3 stepStartPointVelocity(const glm::vec3& worldPoint) const;
    void syncIn();
    void syncOut();
    void showInterpolated(float alpha);

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend void registerPhysicsTypes(TypeRegistry&);

    bool refuse(const glm::vec3& v, const char* what);
    bool refuse(float v, const char* what);
    void create();
    void adoptColliders();
    void adoptFrom(SceneObject& object);
    void applyMassProperties();
    void applyFlags();
    void attach(Collider& collider);
    void detach(Collider& collider);
    void recomputeShapeLayout();
    glm::vec3 collidersCentre() const; // volume-weighted centre of the solid colliders, object local
    void placeCompoundChildren();
    // After a step: keeps the state when it is finite, else puts the last good one back (logged once).
    void guardState();
    void readTransform(glm::vec3& p, glm::quat& q) const;
    void writeTransform(const glm::vec3& p, const glm::quat& q);

    // Tuning (scene file fields).
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool interpolate_ = false;
    float maxAngularVelocity_ = 7.0f;
    float maxDepenetrationVelocity_ = 1e30f;
    bool automaticCenterOfMass_ = true;
    glm::vec3 centerOfMass_{0.0f};
    bool automaticInertiaTensor_ = true;
    glm::vec3 inertia_{1.0f};
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;

    // Run time.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;    // solid colliders, in compound child order
    std::vector<Collider*> bodyTriggers_; // trigger colliders riding on the body (own collision objects)
    uint64_t serial_ = 0;
    bool warnedNonFinite_ = false;
    bool warnedRestored_ = false;
    // The body's state after the last step that left it finite (centre-of-mass frame, m, m/s, rad/s).
    bool hasLastGood_ = false;
    glm::vec3 lastGoodCenter_{0.0f}, lastGoodVelocity_{0.0f}, lastGoodAngularVelocity_{0.0f};
    glm::quat lastGoodRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool wasAwake_ = true;
    // The pose last written to (or read from) the transform: a different one means other code moved it.
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Step poses for interpolation.
    glm::vec3 previousPosition_{0.0f}, currentPosition_{0.0f};
    glm::quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f}, currentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities at the start of the step, for contact reports (m/s, rad/s).
    glm::vec3 stepStartVelocity_{0.0f}, stepStartAngularVelocity_{0.0f}, stepStartCenter_{0.0f};
    int worldIndex_ = -1;
};

} // namespace sl
