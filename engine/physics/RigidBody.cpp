/*
 * Couples a scene object to a Bullet rigid body whose compound shape holds the solid colliders;
 * triggers get collision objects of their own that follow the body. Bullet's body frame sits at
 * the centre of mass, so poses are shifted by centerOfMass_ on the way in and out. Around a step,
 * syncIn takes in a transform moved by other code and records the starting velocities, and syncOut
 * checks the result and writes it back. The synced pose remembers what was last exchanged, which
 * tells a foreign move from the body's own. Changes to colliders, mass or centre must keep the
 * object's pose while the body frame moves.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
// A body slower than these for two seconds falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.15f;
// A depenetration cap at or above this counts as no cap, see setMaxDepenetrationVelocity.
constexpr float kNoCap = 1e29f;
} // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (world_)
        world_->removeBody(*this);
}

void RigidBody::onEnable() { scene().system<PhysicsWorld>().addBody(*this); }
void RigidBody::onDisable() {
    if (world_)
        world_->removeBody(*this);
}
void RigidBody::onDestroy() { onDisable(); }

// Returns true when the value must be rejected, so callers write `if (refuse(...)) return;`. One
// flag serves every kind of value: after a refused force, a refused torque on the same body is no
// longer logged.
bool RigidBody::refuse(const glm::vec3& v, const char* what) {
    if (bt::finite(v))
        return false;
    if (!warnedNonFinite_) {
        warnedNonFinite_ = true;
        SL_LOG_WARN("physics", "RigidBody on '" << object().path() << "': refused a non-finite " << what
                                                << " (further ones are refused silently)");
    }
    return true;
}

bool RigidBody::refuse(float v, const char* what) { return refuse(glm::vec3(v), what); }

// ---- Creation and shape layout --------------------------------------------------------------------------------

void RigidBody::readTransform(glm::vec3& p, glm::quat& q) const {
    p = transform().position();
    q = transform().rotation();
}

void RigidBody::writeTransform(const glm::vec3& p, const glm::quat& q) {
    transform().setPositionAndRotation(p, q);
    // Keep what the transform really holds (it normalises and may go through a parent), so that an untouched
    // transform never reads as moved.
    readTransform(syncedPosition_, syncedRotation_);
}

// Builds the Bullet body from the stored properties. world_ must be set beforehand, because the
// last step inserts the body through it. The compound starts empty; colliders come in later
// through attach.
void RigidBody::create() {
    compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), bt::toBt(inertia_));
    info.m_linearDamping = 0.0f; // our own drag, see WorldImpl
    info.m_angularDamping = 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    // The index tells what the user pointer points to: a RigidBody here, a Collider on the trigger
    // objects made in attach.
    body_->setUserIndex(bt::kBodyObject);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Asks Bullet to pass this body's new contacts to the global contact-added callback.
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    glm::vec3 p;
    glm::quat q;
    readTransform(p, q);
    syncedPosition_ = previousPosition_ = currentPosition_ = p;
    syncedRotation_ = previousRotation_ = currentRotation_ = q;
    if (automaticCenterOfMass_)
        centerOfMass_ = glm::vec3(0.0f);
    // The body frame lies at the centre of mass. An unrotated object at y = 1 with a centre of
    // mass at y = -0.5 gets its body at y = 0.5, and position() subtracts the offset again to
    // return 1.
    const btTransform t = bt::transform(q, p + q * centerOfMass_);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    // Mass goes in before the insertion, as Bullet sorts a body into static or dynamic when it is
    // added.
    applyMassProperties();
    world_->insertBody(*this);
}

// Walks the object and its children and re-adds each collider that is in this world under another
// owner or none, so that it ends up on this body. The walk stops at a child with a RigidBody of
// its own, and that child's whole subtree is left alone.
void RigidBody::adoptFrom(SceneObject& o) {
    if (&o != &object() && o.findComponent<RigidBody>())
        return; // a nested body keeps its own colliders
    for (Collider* c : o.findComponents<Collider>())
        if (c->inWorld() && c->body_ != this && c->world_ == world_) {
            PhysicsWorld* w = world_;
            w->removeCollider(*c);
            w->addCollider(*c); // finds this body now
        }
    for (Transform* child : o.transform().children())
        adoptFrom(child->object());
}

void RigidBody::adoptColliders() { adoptFrom(object()); }

// Relies on colliders_ having the same order as the compound's children, which attach and detach
// maintain. Returns null only when the body has no solid collider.
Collider* RigidBody::colliderAt(int childIndex) const {
    if (childIndex >= 0 && childIndex < static_cast<int>(colliders_.size()))
        return colliders_[childIndex];
    // Shapes Bullet reports without a child index (a triangle mesh inside a kinematic body): the first one.
    return colliders_.empty() ? nullptr : colliders_.front();
}

// Ties a collider to this body. Its pose relative to the object is stored without the scale, which
// is baked into the shape instead. A trigger ends in its own collision object and takes no part in
// mass or centre; a solid collider becomes a compound child. When no shape can be built, the
// collider keeps body_ but gets no child index.
void RigidBody::attach(Collider& c) {
    c.body_ = this;
    glm::vec3 objPos;
    glm::quat objRot;
    readTransform(objPos, objRot);
    glm::vec3 cp;
    glm::quat cq;
    c.shapePose(cp, cq);
    const glm::quat inv = glm::inverse(objRot);
    c.bodyLocalPos_ = inv * (cp - objPos);
    c.bodyLocalRot_ = glm::mat3_cast(inv * cq);
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());

    if (c.isTrigger()) {
        // A trigger cannot share the body's collision object (that one pushes): it gets its own, moved each step.
        c.shape_ = c.buildMovingShape(scale);
        if (!c.shape_)
            return;
        c.shape_->setUserPointer(&c);
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setCollisionShape(c.shape_.get());
        c.object_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
        c.object_->setActivationState(DISABLE_DEACTIVATION);
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex(bt::kColliderObject);
        // The trigger usually overlaps the body it belongs to, and without this it would be paired
        // with it.
        c.object_->setIgnoreCollisionCheck(body_.get(), true);
        c.object_->setWorldTransform(bt::transform(cq, cp));
        bodyTriggers_.push_back(&c);
        world_->insertObject(c);
        return;
    }

    if (!c.canMove() && !isKinematic_)
        SL_LOG_WARN("physics", "a triangle mesh collider on '" << c.object().path()
                                   << "' is part of a moving body; its convex hull is used (set convex)");
    c.shape_ = (isKinematic_ || c.canMove()) ? c.buildShape(scale) : c.buildMovingShape(scale);
    if (!c.shape_)
        return;
    c.shape_->setUserPointer(&c);
    // The body leaves Bullet while its compound changes, so that no pair data made for the old set
    // of children outlives the change. insertBody at the end puts it back.
    world_->removeBulletBody(*this);
    c.childIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    // The identity pose is a placeholder: the true one depends on the centre of mass, which this
    // collider may shift. recomputeShapeLayout sets it, and needs childIndex_ and colliders_ to be
    // filled in already.
    compound_->addChildShape(btTransform::getIdentity(), c.shape_.get());
    recomputeShapeLayout();
    // The centre of mass may have moved: the body frame follows it, the object stays where it is.
    const btTransform t = bt::transform(objRot, objPos + objRot * centerOfMass_);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    world_->insertBody(*this);
}

// Undoes attach for either kind of collider. The shape is released last, because the compound or
// the trigger's object holds a raw pointer to it until then.
void RigidBody::detach(Collider& c) {
    if (c.isTrigger() && c.object_) {
        world_->bullet().removeCollisionObject(c.object_.get());
        c.object_.reset();
        bodyTriggers_.erase(std::remove(bodyTriggers_.begin(), bodyTriggers_.end(), &c), bodyTriggers_.end());
    } else if (c.childIndex_ >= 0) {
        const bool inBullet = body_ && body_->isInWorld();
        if (inBullet)
            world_->removeBulletBody(*this);
        // Bullet swaps the last child into the freed slot; mirror that.
        const int i = c.childIndex_;
        // The object's pose comes from the transform, not from position(), and is used below to
        // place the body again around the new centre of mass.
        glm::vec3 objPos;
        glm::quat objRot;
        readTransform(objPos, objRot);
        compound_->removeChildShapeByIndex(i);
        // With three colliders and i = 0, collider 2 moves into slot 0 and takes index 0. If c is
        // itself the last one, this assigns it to itself, and its index is cleared at the end.
        colliders_[i] = colliders_.back();
        colliders_[i]->childIndex_ = i;
        colliders_.pop_back();
        recomputeShapeLayout();
        // The centre of mass may have moved: the body frame follows it, the object stays where it is (a nested
        // body taking its collider back from its parent's body must not shift the parent).
        if (body_) {
            const btTransform t = bt::transform(objRot, objPos + objRot * centerOfMass_);
            body_->setWorldTransform(t);
            body_->setInterpolationWorldTransform(t);
        }
        if (inBullet)
            world_->insertBody(*this);
    }
    c.shape_.reset();
    c.childIndex_ = -1;
    c.body_ = nullptr;
}

glm::vec3 RigidBody::collidersCentre() const {
    // Volume-weighted centre of the colliders' bounds.
    glm::vec3 sum(0.0f);
    float volume = 0.0f;
    for (Collider* c : colliders_) {
        btVector3 mn, mx;
        // Bounds are taken in the collider's own frame, so their size does not depend on how it is
        // turned. Their midpoint is then carried into the object's frame, since a shape need not
        // be centred on its collider.
        c->shape_->getAabb(btTransform(btMatrix3x3::getIdentity(), btVector3(0, 0, 0)), mn, mx);
        const glm::vec3 e = bt::toGlm(mx - mn);
        // The floor keeps a flat shape from weighing nothing, and the sum above zero whenever
        // there is a collider. Volumes 1 and 3 at x = 0 and x = 4 give a centre at x = 3.
        const float v = std::max(e.x * e.y * e.z, 1e-9f);
        sum += v * (c->bodyLocalPos_ + c->bodyLocalRot_ * bt::toGlm((mn + mx) * 0.5f));
        volume += v;
    }
    return volume > 0.0f ? sum / volume : glm::vec3(0.0f);
}

// The order matters: children are placed relative to the centre of mass, so it is settled first.
// This does not move the Bullet body; callers must set its world transform again from the object
// pose, or the object would jump by the change in centre.
void RigidBody::recomputeShapeLayout() {
    if (automaticCenterOfMass_)
        centerOfMass_ = collidersCentre();
    placeCompoundChildren();
    applyMassProperties();
}

void RigidBody::placeCompoundChildren() {
    for (Collider* c : colliders_) {
        const glm::quat q = glm::quat_cast(c->bodyLocalRot_);
        // Child poses are relative to the centre of mass, hence the subtraction. The false puts
        // off the bounds update, which is then done once after the loop.
        compound_->updateChildTransform(c->childIndex_, bt::transform(q, c->bodyLocalPos_ - centerOfMass_), false);
    }
    compound_->recalculateLocalAabb();
    // The compound's user index counts placements: contacts kept for a resting body (CompoundMeshAlgorithm) are
    // queried again once its colliders moved inside it.
    compound_->setUserIndex(compound_->getUserIndex() + 1);
}

// Pushes mass and inertia to Bullet, working out the tensor first unless one was set by code. The
// world-space tensor is refreshed right away, so impulses applied before the next step already use
// the new values.
void RigidBody::applyMassProperties() {
    if (!body_)
        return;
    if (isKinematic_) {
        // Zero mass makes the body immovable to forces and contacts; mass_ and inertia_ keep their
        // values for the return to dynamic.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->updateInertiaTensor();
        return;
    }
    if (automaticInertiaTensor_) {
        // Each collider's own inertia for its share of the mass (by bounds volume), turned into body axes,
        // plus the parallel-axis term about the colliders' own centre. Not about a centre of mass set by code or
        // data: that one may move at any time and the tensor stays the colliders' (so a centre of mass set before
        // the body is built gives the same tensor as one set after).
        if (colliders_.empty()) {
            inertia_ = glm::vec3(mass_ / 6.0f); // a 1 m cube
        } else {
            float total = 0.0f;
            float volumes[64];
            const size_t n = std::min<size_t>(colliders_.size(), 64);
            for (size_t i = 0; i < n; ++i) {
                btVector3 mn, mx;
                colliders_[i]->shape_->getAabb(btTransform::getIdentity(), mn, mx);
                const btVector3 e = mx - mn;
                volumes[i] = std::max(e.x() * e.y() * e.z(), 1e-9f);
                total += volumes[i];
            }
            const glm::vec3 centre = collidersCentre();
            glm::vec3 sum(0.0f);
            for (size_t i = 0; i < n; ++i) {
                Collider* c = colliders_[i];
                const float m = mass_ * volumes[i] / total;
                btVector3 li(0, 0, 0);
                // A shape that is not convex leaves li at zero and adds only its parallel-axis
                // term.
                if (c->shape_->isConvex())
                    c->shape_->calculateLocalInertia(m, li);
                const glm::mat3& r = c->bodyLocalRot_;
                glm::vec3 own(0.0f);
                // Diagonal of R · diag(li) · Rᵀ; r[k][a] is column k, row a. The off-diagonal
                // terms are dropped, as Bullet takes only a diagonal. A quarter turn about z swaps
                // the x and y inertias.
                for (int a = 0; a < 3; ++a)
                    for (int k = 0; k < 3; ++k)
                        own[a] += r[k][a] * r[k][a] * li[k];
                const glm::vec3 d = c->bodyLocalPos_ - centre;
                // A 10 kg collider 2 m away along x adds 40 kg m² about y and about z, and nothing
                // about x.
                sum += own + m * glm::vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
            }
            inertia_ = sum;
        }
    }
    body_->setMassProps(mass_, bt::toBt(inertia_));
    body_->updateInertiaTensor();
}

// Translates the stored switches into Bullet's flags, gravity and per-axis factors. It can be
// called repeatedly, as each setting is written in both its on and off state.
void RigidBody::applyFlags() {
    if (!body_)
        return;
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        // A kinematic body is moved by its transform and must not fall asleep. The forced call is
        // needed in the other branch, because setActivationState ignores a body that is in
        // DISABLE_DEACTIVATION.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        if (body_->getActivationState() == DISABLE_DEACTIVATION)
            body_->forceActivationState(ACTIVE_TAG);
    }
    if (useGravity_ && world_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(bt::toBt(world_->gravity()));
    } else {
        // The flag stops Bullet from writing the world's gravity into the body when it is added;
        // the zero clears what it already has.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->setLinearFactor(btVector3(freezePositionX_ ? 0 : 1, freezePositionY_ ? 0 : 1, freezePositionZ_ ? 0 : 1));
    body_->setAngularFactor(btVector3(freezeRotationX_ ? 0 : 1, freezeRotationY_ ? 0 : 1, freezeRotationZ_ ? 0 : 1));
}

// ---- Step sync -------------------------------------------------------------------------------------------------

void RigidBody::syncIn() {
    if (!body_)
        return;
    glm::vec3 p;
    glm::quat q;
    readTransform(p, q);
    const bool moved = p != syncedPosition_ || q != syncedRotation_;
    if (isKinematic_) {
        if (moved && bt::finite(p) && bt::finite(q)) {
            // Only the world transform is set. Bullet derives a kinematic body's velocity from the
            // gap between this and the interpolation transform, so setting both would make it push
            // things as if it stood still.
            body_->setWorldTransform(bt::transform(q, p + q * centerOfMass_));
            syncedPosition_ = p;
            syncedRotation_ = q;
        }
        return;
    }
    if (moved && bt::finite(p) && bt::finite(q)) {
        // Other code moved the object: teleport, keeping the velocities.
        const btTransform t = bt::transform(q, p + q * centerOfMass_);
        body_->setWorldTransform(t);
        body_->setInterpolationWorldTransform(t);
        body_->activate(true);
        // Previous and current become equal, so that showInterpolated does not draw the object
        // sweeping across the teleport.
        syncedPosition_ = previousPosition_ = currentPosition_ = p;
        syncedRotation_ = previousRotation_ = currentRotation_ = q;
        wasAwake_ = true;
    } else if (moved) {
        syncedPosition_ = p;
        syncedRotation_ = q;
        refuse(p, "pose set on the transform");
    }
    // Kept for stepStartPointVelocity, since the step itself changes the live velocities.
    stepStartVelocity_ = bt::toGlm(body_->getLinearVelocity());
    stepStartAngularVelocity_ = bt::toGlm(body_->getAngularVelocity());
    stepStartCenter_ = bt::toGlm(body_->getWorldTransform().getOrigin());
}

// Checks a dynamic body after a step and either saves its state as the last good one or puts the
// saved one back. syncOut calls it before reading the pose, so that a broken one does not reach
// the transform.
void RigidBody::guardState() {
    // A body whose position passes this is lost to float precision anyway (m); one faster than this (m/s,
    // rad/s) has had a force no vehicle gives. Bullet takes such a body out of the simulation by itself when
    // its bounds overflow (DISABLE_SIMULATION), leaving it frozen with its wild velocity.
    constexpr float kLimit = 1e7f;
    constexpr float kSpeedLimit = 1e5f;
    const btTransform& t = body_->getWorldTransform();
    const glm::vec3 center = bt::toGlm(t.getOrigin());
    const glm::quat rotation = bt::toGlm(t.getRotation());
    const glm::vec3 v = bt::toGlm(body_->getLinearVelocity());
    const glm::vec3 w = bt::toGlm(body_->getAngularVelocity());
    const bool good = bt::finite(center) && bt::finite(rotation) && bt::finite(v) && bt::finite(w) &&
                      std::abs(center.x) < kLimit && std::abs(center.y) < kLimit && std::abs(center.z) < kLimit &&
                      glm::length(v) < kSpeedLimit && glm::length(w) < kSpeedLimit &&
                      body_->getActivationState() != DISABLE_SIMULATION;
    if (good) {
        hasLastGood_ = true;
        lastGoodCenter_ = center;
        lastGoodRotation_ = rotation;
        lastGoodVelocity_ = v;
        lastGoodAngularVelocity_ = w;
        return;
    }
    if (!warnedRestored_) {
        warnedRestored_ = true;
        SL_LOG_WARN("physics", "RigidBody on '" << object().path() << "': a step left it at position (" << center.x
                                                << ", " << center.y << ", " << center.z << ") moving at "
                                                << glm::length(v)
                                                << " m/s; put back to its last good state (further ones silently)");
    }
    if (!hasLastGood_) {
        // Never stepped well: the pose of its transform, at rest.
        lastGoodRotation_ = bt::finite(syncedRotation_) ? syncedRotation_ : glm::quat(1, 0, 0, 0);
        lastGoodCenter_ = (bt::finite(syncedPosition_) ? syncedPosition_ : glm::vec3(0.0f)) +
                          lastGoodRotation_ * centerOfMass_;
    }
    const btTransform restored = bt::transform(lastGoodRotation_, lastGoodCenter_);
    body_->setWorldTransform(restored);
    body_->setInterpolationWorldTransform(restored);
    body_->setLinearVelocity(bt::toBt(lastGoodVelocity_));
    body_->setAngularVelocity(bt::toBt(lastGoodAngularVelocity_));
    // Bullet keeps separate interpolation copies of pose and velocity, so the bad values have to
    // be overwritten there too.
    body_->setInterpolationLinearVelocity(bt::toBt(lastGoodVelocity_));
    body_->setInterpolationAngularVelocity(bt::toBt(lastGoodAngularVelocity_));
    body_->clearForces();
    // Bullet does not leave DISABLE_SIMULATION through setActivationState, so the state is forced.
    if (body_->getActivationState() == DISABLE_SIMULATION)
        body_->forceActivationState(ACTIVE_TAG);
}

// Runs after the step. A dynamic body writes its new pose to the transform and shifts current into
// previous for interpolation; a kinematic one leaves the transform alone, since it follows it.
// Triggers are then moved along in both cases.
void RigidBody::syncOut() {
    if (!body_)
        return;
    if (!isKinematic_)
        guardState();
    const btTransform& t = body_->getWorldTransform();
    if (isKinematic_) {
        // For a kinematic body Bullet works out the velocities during the step, so they are read
        // here and not in syncIn.
        stepStartVelocity_ = bt::toGlm(body_->getLinearVelocity());
        stepStartAngularVelocity_ = bt::toGlm(body_->getAngularVelocity());
        stepStartCenter_ = bt::toGlm(t.getOrigin());
    } else {
        const bool awake = body_->isActive();
        // The pass in which a body has just fallen asleep still goes through, so that the
        // transform ends at the exact resting pose and not at a blended one. Later passes are
        // skipped until it wakes.
        if (!awake && !wasAwake_)
            return;
        wasAwake_ = awake;
        const glm::quat q = bt::toGlm(t.getRotation());
        const glm::vec3 p = bt::toGlm(t.getOrigin()) - q * centerOfMass_;
        previousPosition_ = currentPosition_;
        previousRotation_ = currentRotation_;
        currentPosition_ = p;
        currentRotation_ = q;
        writeTransform(p, q);
    }
    for (Collider* c : bodyTriggers_) {
        const glm::quat q = glm::quat_cast(c->bodyLocalRot_);
        // Same offset as for a compound child: the trigger's pose relative to the centre of mass,
        // carried by the body's pose.
        c->object_->setWorldTransform(t * bt::transform(q, c->bodyLocalPos_ - centerOfMass_));
        world_->bullet().updateSingleAabb(c->object_.get());
    }
}

void RigidBody::showInterpolated(float alpha) {
    if (!interpolate_ || isKinematic_ || !body_ || !body_->isActive())
        return;
    writeTransform(glm::mix(previousPosition_, currentPosition_, alpha),
                   glm::slerp(previousRotation_, currentRotation_, alpha));
}

// Velocity of world point p at the recorded start of the step, v + ω × r. Turning at 2 rad/s about
// y, a point 3 m along x gains -6 m/s along z.
glm::vec3 RigidBody::stepStartPointVelocity(const glm::vec3& p) const {
    return stepStartVelocity_ + glm::cross(stepStartAngularVelocity_, p - stepStartCenter_);
}

// ---- Properties ------------------------------------------------------------------------------------------------

void RigidBody::setMass(float kg) {
    if (refuse(kg, "mass"))
        return;
    // Zero is refused because Bullet reads zero mass as a static body. An automatic tensor follows
    // the new mass; one set by code stays as it is.
    if (kg <= 0.0f) {
        SL_LOG_WARN("physics", "RigidBody on '" << object().path() << "': refused mass " << kg << " (must be > 0)");
        return;
    }
    mass_ = kg;
    applyMassProperties();
}

void RigidBody::setDrag(float d) {
    if (!refuse(d, "drag"))
        drag_ = std::max(0.0f, d);
}

void RigidBody::setAngularDrag(float d) {
    if (!refuse(d, "angular drag"))
        angularDrag_ = std::max(0.0f, d);
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    applyFlags();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (!body_)
        return;
    // The body is taken out and put back around the switch, because the change between zero and
    // real mass alters how Bullet files it on insertion.
    world_->removeBulletBody(*this);
    if (kinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // Closes the gap between the two transforms, so that the first kinematic step does not
        // derive a velocity from leftover interpolation.
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
    }
    applyMassProperties();
    world_->insertBody(*this);
    if (!kinematic) {
        body_->activate(true);
        wasAwake_ = true;
    }
}

glm::vec3 RigidBody::velocity() const { return body_ ? bt::toGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::setVelocity(const glm::vec3& v) {
    if (refuse(v, "velocity") || !body_ || isKinematic_)
        return;
    // The factor is 0 on frozen axes, so a velocity cannot slip in along them. A zero velocity is
    // applied without waking a sleeping body.
    body_->setLinearVelocity(bt::toBt(v) * body_->getLinearFactor());
    if (v != glm::vec3(0.0f))
        body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return body_ ? bt::toGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (refuse(w, "angular velocity") || !body_ || isKinematic_)
        return;
    body_->setAngularVelocity(bt::toBt(w) * body_->getAngularFactor());
    if (w != glm::vec3(0.0f))
        body_->activate(true);
}

// Uses the live velocity, with r taken from the centre of mass; stepStartPointVelocity gives the
// one recorded for the step.
glm::vec3 RigidBody::pointVelocity(const glm::vec3& p) const {
    if (!body_)
        return glm::vec3(0.0f);
    return bt::toGlm(body_->getVelocityInLocalPoint(bt::toBt(p) - body_->getWorldTransform().getOrigin()));
}

glm::vec3 RigidBody::relativePointVelocity(const glm::vec3& localPoint) const {
    return pointVelocity(position() + rotation() * localPoint);
}

void RigidBody::setMaxAngularVelocity(float w) {
    if (!refuse(w, "maximum angular velocity"))
        maxAngularVelocity_ = std::max(0.0f, w);
}

void RigidBody::setMaxDepenetrationVelocity(float v) {
    if (refuse(v, "maximum depenetration velocity"))
        return;
    v = std::max(0.0f, v);
    // The world counts the bodies that have a cap, so the old value is taken off before the new
    // one is added. Going from 10 to 5 gives -1 and then +1, with no net change.
    if (world_)
        world_->countDepenetrationCap(maxDepenetrationVelocity_ < kNoCap ? -1 : 0);
    maxDepenetrationVelocity_ = v;
    if (world_)
        world_->countDepenetrationCap(v < kNoCap ? 1 : 0);
}

// Moves the centre of mass without moving the object or its colliders in the world, and leaves the
// inertia tensor as it is. From here on the centre no longer follows the colliders until
// resetCenterOfMass.
void RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (refuse(local, "centre of mass"))
        return;
    automaticCenterOfMass_ = false;
    if (local == centerOfMass_ || !body_) {
        centerOfMass_ = local;
        return;
    }
    // The pose must be read before centerOfMass_ changes, because position() subtracts it.
    const glm::vec3 p = position();
    const glm::quat q = rotation();
    const glm::vec3 delta = local - centerOfMass_;
    centerOfMass_ = local;
    placeCompoundChildren();
    const btTransform t = bt::transform(q, p + q * local);
    // The object keeps its pose and its points their velocities: the new centre moves with ω × offset.
    const btVector3 w = body_->getAngularVelocity();
    body_->setLinearVelocity(body_->getLinearVelocity() + w.cross(bt::toBt(q * delta)));
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    // Cached contact points are stored in the body frame: shift them with it.
    const btVector3 d = bt::toBt(delta);
    btDispatcher* dispatcher = world_->bullet().getDispatcher();
    // If the centre rises by 0.5, a contact stored at y = -1 becomes y = -1.5 and stays at the
    // same world point. The body may be either side of the manifold, which decides which local
    // point to shift.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const bool first = m->getBody0() == body_.get();
        if (!first && m->getBody1() != body_.get())
            continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& pt = m->getContactPoint(j);
            if (first)
                pt.m_localPointA -= d;
            else
                pt.m_localPointB -= d;
        }
    }
    // The compound's bounds were rebuilt about the new centre; for an inactive body the broadphase
    // box is refreshed here and not left to the step.
    if (!body_->isActive())
        world_->bullet().updateSingleAabb(body_.get());
}

void RigidBody::resetCenterOfMass() {
    automaticCenterOfMass_ = true;
    if (!body_)
        return;
    // Read before the layout changes the centre, as in setCenterOfMass.
    const glm::vec3 p = position();
    const glm::quat q = rotation();
    recomputeShapeLayout();
    const btTransform t = bt::transform(q, p + q * centerOfMass_);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
}

glm::vec3 RigidBody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

void RigidBody::setInertiaTensor(const glm::vec3& diagonal) {
    if (refuse(diagonal, "inertia tensor"))
        return;
    automaticInertiaTensor_ = false;
    // Negative components become zero, and Bullet gives an axis of zero inertia an inverse of
    // zero, so torque does not turn the body about it.
    inertia_ = glm::max(diagonal, glm::vec3(0.0f));
    applyMassProperties();
}

void RigidBody::resetInertiaTensor() {
    automaticInertiaTensor_ = true;
    applyMassProperties();
}

void RigidBody::setFrozenRotation(const glm::bvec3& axes) {
    freezeRotationX_ = axes.x;
    freezeRotationY_ = axes.y;
    freezeRotationZ_ = axes.z;
    applyFlags();
    if (body_) {
        // applyFlags has just updated the factor, so this removes the spin the body still had
        // about the newly frozen axes.
        const btVector3 w = body_->getAngularVelocity() * body_->getAngularFactor();
        body_->setAngularVelocity(w);
    }
}

void RigidBody::setFrozenPosition(const glm::bvec3& axes) {
    freezePositionX_ = axes.x;
    freezePositionY_ = axes.y;
    freezePositionZ_ = axes.z;
    applyFlags();
    if (body_)
        body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
}

bool RigidBody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::wakeUp() {
    if (body_ && !isKinematic_) {
        body_->activate(true);
        wasAwake_ = true;
    }
}

void RigidBody::sleep() {
    if (!body_ || isKinematic_)
        return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // wasAwake_ is left alone, so that syncOut still writes the final pose once if the body was
    // awake.
    body_->setActivationState(ISLAND_SLEEPING);
}

glm::vec3 RigidBody::position() const {
    if (!body_)
        return transform().position();
    const btTransform& t = body_->getWorldTransform();
    return bt::toGlm(t.getOrigin()) - bt::toGlm(t.getRotation()) * centerOfMass_;
}

glm::quat RigidBody::rotation() const {
    return body_ ? bt::toGlm(body_->getWorldTransform().getRotation()) : transform().rotation();
}

// Teleports the object and keeps the velocity of a dynamic body. A kinematic body keeps its old
// interpolation transform, so the move counts as motion and gives it a velocity.
void RigidBody::setPosition(const glm::vec3& p) {
    if (refuse(p, "position"))
        return;
    if (!body_) {
        transform().setPosition(p);
        return;
    }
    const glm::quat q = rotation();
    const btTransform t = bt::transform(q, p + q * centerOfMass_);
    body_->setWorldTransform(t);
    if (!isKinematic_)
        body_->setInterpolationWorldTransform(t);
    writeTransform(p, q);
    previousPosition_ = currentPosition_ = p;
    wakeUp();
}

void RigidBody::setRotation(const glm::quat& rotation) {
    // Packs four components into one check: an infinite or NaN w spoils each product, even with a
    // zero factor, since 0 × ∞ is NaN.
    if (refuse(glm::vec3(rotation.x, rotation.y, rotation.z) * rotation.w, "rotation"))
        return;
    const glm::quat q = glm::normalize(rotation);
    if (!body_) {
        transform().setRotation(q);
        return;
    }
    // The turn is about the object's origin and not the centre of mass, so the body frame's origin
    // moves when the two differ.
    const glm::vec3 p = position();
    const btTransform t = bt::transform(q, p + q * centerOfMass_);
    body_->setWorldTransform(t);
    if (!isKinematic_)
        body_->setInterpolationWorldTransform(t);
    writeTransform(p, q);
    previousRotation_ = currentRotation_ = q;
    wakeUp();
}

// ---- Forces ----------------------------------------------------------------------------------------------------

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (refuse(force, "force") || !body_ || isKinematic_ || force == glm::vec3(0.0f))
        return;
    const btVector3 f = bt::toBt(force);
    // Bullet divides by the mass, so the two modes that ignore it multiply by it first: 2 m/s² on
    // 1000 kg becomes 2000 N. Forces add up until the step; impulses change the velocity at once.
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    body_->activate(true);
    wasAwake_ = true;
}

void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    if (!refuse(localForce, "force"))
        addForce(rotation() * localForce, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (refuse(force, "force") || refuse(worldPoint, "force position") || !body_ || isKinematic_ ||
        force == glm::vec3(0.0f))
        return;
    const btVector3 f = bt::toBt(force);
    // The lever arm runs from the centre of mass, which is the body frame's origin, so a push off
    // that point also turns the body.
    const btVector3 rel = bt::toBt(worldPoint) - body_->getWorldTransform().getOrigin();
    switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, rel); break;
    }
    body_->activate(true);
    wasAwake_ = true;
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (refuse(torque, "torque") || !body_ || isKinematic_ || torque == glm::vec3(0.0f))
        return;
    btVector3 t = bt::toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration (or velocity change) whatever the inertia: torque = I_world × α.
        const btMatrix3x3& r = body_->getWorldTransform().getBasis();
        // inertia_ is given along the body's axes, so the vector is turned into them, scaled and
        // turned back; for a rotation the transpose is the inverse. Unrotated, 3 rad/s² about y
        // with an inertia of 4 gives a torque of 12.
        const btVector3 local = r.transpose() * t;
        t = r * btVector3(local.x() * inertia_.x, local.y() * inertia_.y, local.z() * inertia_.z);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
    wasAwake_ = true;
}

void RigidBody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    if (!refuse(localTorque, "torque"))
        addTorque(rotation() * localTorque, mode);
}

// Unlike addForceAtPosition, this does not activate the body, so a force applied every step does
// not restart its sleep timer. Non-finite input is dropped without a log entry.
void RigidBody::applyInternalForce(const glm::vec3& force, const glm::vec3& worldPoint) {
    if (!body_ || isKinematic_ || !bt::finite(force) || !bt::finite(worldPoint))
        return;
    body_->applyForce(bt::toBt(force), bt::toBt(worldPoint) - body_->getWorldTransform().getOrigin());
}

} // namespace sl
