#pragma once
// The physics world of a scene, on Bullet (single precision): got with scene.system<PhysicsWorld>().
//
// One fixed step of 0.02 s per call of physicsStep(), gravity (0, -9.81, 0) m/s². A step:
//   1. kinematic bodies take their transforms; dynamic bodies moved by other code are teleported;
//   2. the wheel colliders probe the ground and apply suspension and tyre forces to their bodies;
//   3. Bullet advances one step (with our drag, depenetration and angular-velocity limits);
//   4. dynamic bodies write their transforms;
//   5. trigger and collision hooks run: every enter/begin, then every stay/persist, then every exit, each
//      group ordered by the creation order of the two colliders.
//
// Static colliders (no RigidBody above them) go in as sleeping static objects: their bounds are computed once
// and never refreshed per step.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/scene/Scene.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace sl {

class Collider;
class RigidBody;
class WheelCollider;

struct RaycastHit {
    glm::vec3 point{0.0f};  // world, m
    glm::vec3 normal{0.0f}; // world, unit, facing the ray's origin side
    float distance = 0.0f;  // m from the origin
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr; // the collider's body; null for static geometry
    int triangleIndex = -1;          // mesh colliders: the triangle hit
};

struct RayQuery {
    uint32_t layerMask = kDefaultRaycastLayers;
    bool hitTriggers = false;           // trigger volumes are not hit unless asked for
    const RigidBody* ignoreBody = nullptr; // colliders of this body are not hit (wheels ignore their own vehicle)
};

class Joint;

class PhysicsWorld : public SceneSystem {
public:
    static constexpr float kGravity = 9.81f; // m/s²

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return *scene_; }
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);

    // Nearest hit along the ray within maxDistance (m); direction need not be unit length.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const RayQuery& query = {}) const;
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 const RayQuery& query = {}) const;
    // Nearest hit on the segment from start to end.
    bool lineCast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, const RayQuery& query = {}) const;
    bool lineCast(const glm::vec3& start, const glm::vec3& end, const RayQuery& query = {}) const;

    // SceneSystem.
    void physicsStep(float stepSeconds) override;
    void objectDestroyed(SceneObject& object) override;
    // Poses for drawing: bodies with interpolation show previous + (current - previous) × alpha, alpha being the
    // fraction (0 ... 1) of a step of game time past the last step. The runtime calls it once per frame after
    // the steps (afterPhysicsSteps).
    void interpolate(float alpha);
    void afterPhysicsSteps(float alpha) override { interpolate(alpha); }

    int64_t stepCount() const { return steps_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t staticColliderCount() const { return staticCount_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // For the components.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    // Joints connect once both their bodies are in the world (checked before each step).
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    // Puts a static or body-trigger collision object in the world with the right groups.
    void insertObject(Collider& collider);
    void insertBody(RigidBody& body);
    void removeBulletBody(RigidBody& body);
    uint64_t nextSerial() { return ++serial_; }
    void countDepenetrationCap(int delta);

private:
    struct Bullet;
    struct Pair;
    class WorldImpl;

    void syncBodiesIn();
    void syncBodiesOut();
    void updateSprungMasses();
    void gatherContacts();
    void dispatchContacts();
    void dropPairsOf(const Collider& collider);
    void deliver(Pair& pair, int phase);

    Scene* scene_;
    std::unique_ptr<Bullet> bt_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    glm::vec3 gravity_{0.0f, -kGravity, 0.0f};
    std::vector<RigidBody*> bodies_;    // insertion order
    std::vector<WheelCollider*> wheels_; // insertion order
    std::vector<Joint*> joints_;         // any order
    std::vector<Pair> pairs_;            // touching pairs of the last step, sorted by serials
    std::vector<Pair> fresh_;            // scratch: pairs found this step
    std::vector<Pair> spare_;            // recycled pair buffers (no allocation in steady state)
    size_t staticCount_ = 0;
    uint64_t serial_ = 0;
    int64_t steps_ = 0;
    bool dispatching_ = false;
};

} // namespace sl
