/*
 * Keeps a collider component registered with the physics world while it is enabled, treating a
 * null world_ as not registered. Shape and trigger changes go through rebuild, which removes and
 * adds the collider again. makeStatic gives a collider its own Bullet object, while one with body_
 * set has no pose to update here and is added again instead.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_)
        world_->removeCollider(*this);
}

std::unique_ptr<btCollisionShape> Collider::buildMovingShape(const glm::vec3& scale) const {
    return buildShape(scale);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (world_)
        world_->removeCollider(*this);
}

void Collider::onDestroy() { onDisable(); }

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    rebuild();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    // Read at each new contact; nothing to rebuild.
    material_ = material;
}

// The pose carries no scale; makeStatic bakes that into the shape instead.
void Collider::shapePose(glm::vec3& position, glm::quat& rotation) const {
    position = transform().transformPoint(shapeCenter());
    rotation = transform().rotation();
}

void Collider::makeStatic() {
    shape_ = buildShape(glm::abs(transform().lossyScale()));
    // Without a shape no object is made or inserted into the world.
    if (!shape_)
        return;
    shape_->setUserPointer(this);
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isTrigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    // Stored as a Collider pointer, so code reading it back from the void pointer must cast to
    // Collider first, not straight to a derived type.
    object_->setUserPointer(this);
    object_->setUserIndex(bt::kColliderObject);
    object_->setFriction(material_.friction);
    object_->setRestitution(material_.bounciness);
    glm::vec3 p;
    glm::quat q;
    shapePose(p, q);
    object_->setWorldTransform(bt::transform(q, p));
    // Sleeping static objects keep the bounds computed here; the world never refreshes them per step.
    object_->setActivationState(ISLAND_SLEEPING);
    world_->insertObject(*this);
}

void Collider::refreshPose() {
    if (!world_)
        return;
    if (body_) {
        rebuild(); // re-measures its place on the body
        return;
    }
    if (!object_)
        return;
    glm::vec3 p;
    glm::quat q;
    shapePose(p, q);
    object_->setWorldTransform(bt::transform(q, p));
    // Stepping does not refresh a static object's bounds, so without this call the broadphase
    // would go on pairing it at its old place.
    world_->bullet().updateSingleAabb(object_.get());
}

void Collider::rebuild() {
    if (!world_)
        return;
    // Held in a local so that adding again does not depend on what removal leaves in world_.
    PhysicsWorld* w = world_;
    w->removeCollider(*this);
    w->addCollider(*this);
}

} // namespace sl
