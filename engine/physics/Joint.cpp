#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "BulletMath.h"

namespace sl {

namespace {
// A frame whose x axis (cone-twist) or z axis (hinge) is `axis`, given in the object's local frame, turned into
// world and then into the Bullet body's frame.
btTransform frameIn(const btRigidBody& body, const glm::vec3& anchor, const glm::quat& objectRotation,
                    const glm::vec3& axis, JointKind kind) {
    const glm::vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const glm::vec3 want = kind == JointKind::Hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Shortest turn from the frame's own axis to `a`.
    const float d = glm::dot(want, a);
    glm::quat local;
    if (d > 0.99999f)
        local = glm::quat(1, 0, 0, 0);
    else if (d < -0.99999f)
        local = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    else {
        const glm::vec3 c = glm::cross(want, a);
        local = glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
    }
    btTransform world;
    world.setOrigin(bt::toBt(anchor));
    world.setRotation(bt::toBt(glm::normalize(objectRotation * local)));
    return body.getWorldTransform().inverse() * world;
}
} // namespace

Joint::Joint() = default;
Joint::~Joint() { disconnect(); }

void Joint::onEnable() { scene().system<PhysicsWorld>().addJoint(*this); }

void Joint::onDisable() {
    disconnect();
    if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>())
        w->removeJoint(*this);
}

bool Joint::involves(const RigidBody& body) const { return own_ == &body || other_ == &body; }

bool Joint::connect(PhysicsWorld& world) {
    if (constraint_)
        return true;
    RigidBody* own = object().findComponent<RigidBody>();
    RigidBody* other = connectedBody.get();
    if (!own || !own->bulletBody() || !own->inWorld())
        return false;
    if (other && (!other->bulletBody() || !other->inWorld()))
        return false;
    btRigidBody& a = *own->bulletBody();
    const glm::vec3 anchor = transform().position();
    const glm::quat rot = transform().rotation();
    const btTransform fa = frameIn(a, anchor, rot, axis, kind);
    const float soft = std::clamp(softness, 0.0f, 1.0f);
    if (kind == JointKind::Hinge) {
        std::unique_ptr<btHingeConstraint> h;
        if (other)
            h = std::make_unique<btHingeConstraint>(a, *other->bulletBody(), fa,
                                                    frameIn(*other->bulletBody(), anchor, rot, axis, kind));
        else
            h = std::make_unique<btHingeConstraint>(a, fa);
        h->setLimit(glm::radians(lowerLimit), glm::radians(upperLimit), soft, 0.3f, 1.0f);
        constraint_ = std::move(h);
    } else {
        std::unique_ptr<btConeTwistConstraint> c;
        if (other)
            c = std::make_unique<btConeTwistConstraint>(a, *other->bulletBody(), fa,
                                                        frameIn(*other->bulletBody(), anchor, rot, axis, kind));
        else
            c = std::make_unique<btConeTwistConstraint>(a, fa);
        const float swing = glm::radians(std::clamp(swingLimit, 0.0f, 175.0f));
        c->setLimit(swing, swing, glm::radians(std::clamp(twistLimit, 0.0f, 175.0f)), soft, 0.3f, 1.0f);
        constraint_ = std::move(c);
    }
    // A chain of light limbs on a heavy trunk needs more solver passes than the world's default to hold together
    // through an impact, and a firmer error correction keeps the anchor from drifting apart.
    constraint_->setOverrideNumSolverIterations(40);
    for (int axisIndex = 0; axisIndex < 6; ++axisIndex)
        constraint_->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axisIndex);
    // Bodies joined by a joint do not collide with each other (their capsules overlap at the joint).
    world.bullet().addConstraint(constraint_.get(), true);
    world_ = &world;
    own_ = own;
    other_ = other;
    return true;
}

void Joint::disconnect() {
    if (constraint_ && world_)
        world_->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
    world_ = nullptr;
    own_ = other_ = nullptr;
}

namespace {
// The joint frames of both bodies in world, as rotations.
bool frames(const btTypedConstraint* c, JointKind kind, btQuaternion& qa, btQuaternion& qb) {
    if (!c)
        return false;
    if (kind == JointKind::Hinge) {
        auto* h = static_cast<const btHingeConstraint*>(c);
        qa = (h->getRigidBodyA().getWorldTransform() * h->getAFrame()).getRotation();
        qb = (h->getRigidBodyB().getWorldTransform() * h->getBFrame()).getRotation();
    } else {
        auto* k = static_cast<const btConeTwistConstraint*>(c);
        qa = (k->getRigidBodyA().getWorldTransform() * k->getAFrame()).getRotation();
        qb = (k->getRigidBodyB().getWorldTransform() * k->getBFrame()).getRotation();
    }
    return true;
}
} // namespace

float Joint::swingDegrees() const {
    btQuaternion qa, qb;
    if (!frames(constraint_.get(), kind, qa, qb))
        return 0.0f;
    const btVector3 xa = quatRotate(qa, btVector3(1, 0, 0)), xb = quatRotate(qb, btVector3(1, 0, 0));
    return glm::degrees(std::acos(std::clamp(static_cast<float>(xa.dot(xb)), -1.0f, 1.0f)));
}

float Joint::twistDegrees() const {
    btQuaternion qa, qb;
    if (!frames(constraint_.get(), kind, qa, qb))
        return 0.0f;
    // Swing-twist split of the relative turn about the twist axis x.
    const btQuaternion rel = qb.inverse() * qa;
    btQuaternion twist(rel.x(), 0, 0, rel.w());
    if (twist.length2() < 1e-12f)
        return 0.0f;
    twist.normalize();
    float a = glm::degrees(2.0f * std::atan2(static_cast<float>(twist.x()), static_cast<float>(twist.w())));
    if (a > 180.0f)
        a -= 360.0f;
    if (a < -180.0f)
        a += 360.0f;
    return a;
}

float Joint::hingeDegrees() const {
    if (!constraint_ || kind != JointKind::Hinge)
        return 0.0f;
    return glm::degrees(static_cast<btHingeConstraint*>(constraint_.get())->getHingeAngle());
}

} // namespace sl
