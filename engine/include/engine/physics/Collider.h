#pragma once
// Colliders: the shapes that take part in the physics world.
//
// A collider belongs to the first RigidBody found on its own object or a parent; without one it is a static
// collider (level geometry, trigger volumes) that the world never moves and whose bounds it never refreshes per
// step. Move a static collider's object only with refreshPose() afterwards, or give it a kinematic RigidBody.
//
// A trigger collider reports enter, stay (once per physics step while overlapping) and exit and pushes nothing;
// a solid collider reports collision begin and persist. Hooks go to the live components of the collider's object
// and of its body's object, after the world step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace sl {

class RigidBody;
class PhysicsWorld;
class TypeRegistry;

// Surface properties. Two touching colliders use the mean of their frictions and of their bouncinesses.
struct PhysicsMaterial {
    std::string name = "default"; // identity for game code that maps surfaces to effects
    float friction = 0.6f;        // Coulomb coefficient, 0 (ice) ... about 1.2 (rubber on asphalt)
    float bounciness = 0.0f;      // restitution, 0 (no bounce) ... 1 (elastic)
};

struct ContactPoint {
    glm::vec3 point{0.0f};  // world, m (midway between the two surfaces)
    glm::vec3 normal{0.0f}; // world, unit, pointing from the other collider towards this one
    float separation = 0.0f; // m; negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook receives, seen from the side of the component's collider.
struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;   // the other collider
    RigidBody* rigidBody = nullptr; // the other collider's body; null for static geometry
    SceneObject* object = nullptr;  // the other body's object, else the other collider's object
    // Velocity of the other side minus this side at the contact, m/s, taken at the start of the step (before the
    // solver separated them): its length is the closing speed of an impact.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);

    // The body this collider moves with (null for static geometry), valid while the collider is in the world.
    RigidBody* attachedRigidBody() const { return body_; }
    bool inWorld() const { return world_ != nullptr; }
    // Creation order in the world; contact hooks run in this order.
    uint64_t serial() const { return serial_; }

    // Re-reads the pose of a static collider's object (after moving it) and refreshes its bounds.
    void refreshPose();
    // Rebuilds the shape after a change of its dimensions (setSize, setRadius, ...).
    void rebuild();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Builds the Bullet shape with the object's world scale baked in (absolute values per axis).
    virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const = 0;
    // Offset of the shape's centre in the object's local space, m (before scale).
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }
    // Whether the shape may be part of a moving body (false for triangle meshes).
    virtual bool canMove() const { return true; }
    // The shape used when the collider is part of a dynamic body (a mesh gives its convex hull).
    virtual std::unique_ptr<btCollisionShape> buildMovingShape(const glm::vec3& scale) const;

protected:
    friend void registerPhysicsTypes(TypeRegistry&);
    bool isTrigger_ = false;
    PhysicsMaterial material_;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    // Puts the collider in the world as static geometry (or a static trigger).
    void makeStatic();
    // World pose of the shape's centre (scale applied to the centre offset), m.
    void shapePose(glm::vec3& position, glm::quat& rotation) const;
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    // Static geometry and triggers that ride on a body have their own collision object.
    std::unique_ptr<btCollisionObject> object_;
    int childIndex_ = -1;         // index in the body's compound shape
    int worldIndex_ = -1;         // index in the world's list of colliders
    glm::vec3 bodyLocalPos_{0.0f}; // shape centre relative to the body object's origin (unscaled, body axes), m
    glm::mat3 bodyLocalRot_{1.0f};
    uint64_t serial_ = 0;
};

} // namespace sl
