/*
 * Runs the physics of one scene on top of Bullet. Colliders, bodies, wheels and joints are
 * registered in lists, and the add and remove methods must keep their back pointers and list
 * indices in step with those lists. A physicsStep connects waiting joints, syncs bodies in, runs
 * the wheels, steps Bullet, syncs bodies out, then collects contacts and calls the components'
 * hooks. Contacts are kept as sorted pairs of colliders, and comparing this step's list with the
 * last one yields begin, stay and exit. Ray queries walk Bullet's broadphase but use exact tests
 * for boxes and spheres.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"
#include "CompoundMeshAlgorithm.h"
#include "RayShapes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {

// Contact points further apart than this are near misses, not touches (m).
constexpr float kTouchDistance = 0.001f;

// The collider a wrapper in a contact callback stands for: the shape's own collider, else (triangles of a mesh)
// the nearest parent wrapper's, else the collision object's.
const Collider* colliderOfWrapper(const btCollisionObjectWrapper* wrap) {
    // Triangles and compound children get wrappers of their own; climbing the parents reaches the
    // shape that carries the collider pointer.
    for (const btCollisionObjectWrapper* w = wrap; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer())
            return static_cast<const Collider*>(p);
    const btCollisionObject* o = wrap->getCollisionObject();
    // The user index tells what the user pointer holds, so it must be checked before the cast; a
    // body's pointer is a RigidBody, not a Collider.
    if (o->getUserIndex() == bt::kColliderObject)
        return static_cast<const Collider*>(o->getUserPointer());
    return nullptr;
}

// Per-collider materials: mean friction and mean bounciness of the two touching colliders.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* c0 = colliderOfWrapper(w0);
    const Collider* c1 = colliderOfWrapper(w1);
    // Replaces Bullet's default, which multiplies the two values: frictions 0.6 and 1.0 give 0.8
    // here instead of 0.6. When either collider is unknown, Bullet's own values stay.
    if (c0 && c1) {
        cp.m_combinedFriction = 0.5f * (c0->material().friction + c1->material().friction);
        cp.m_combinedRestitution = 0.5f * (c0->material().bounciness + c1->material().bounciness);
    }
    return true;
}

RigidBody* bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == bt::kBodyObject ? static_cast<RigidBody*>(o->getUserPointer()) : nullptr;
}

} // namespace

// Bullet's world with our per-body rules: drag as 1 / (1 + drag × dt), a cap on depenetration speed and on
// angular velocity.
class PhysicsWorld::WorldImpl : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Runs after gravity and forces are summed, before the solver: v ← (v + a·dt) / (1 + drag·dt) is done as
    // scaling both the velocity and the summed force by 1 / (1 + drag·dt).
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->isStaticOrKinematicObject() || !b->isActive())
                continue;
            const RigidBody* rb = bodyOf(b);
            if (!rb)
                continue;
            // With drag 0.5 and dt 0.02 the factor is 1 / 1.01. At v = 10 and a = 5 the new speed
            // is (10 + 0.1) / 1.01 = 10, the terminal speed a / drag. The factor stays above zero
            // for a large drag, where 1 - drag × dt would turn the velocity round.
            const btScalar sl = 1.0f / (1.0f + rb->drag() * dt);
            const btScalar sa = 1.0f / (1.0f + rb->angularDrag() * dt);
            if (sl == 1.0f && sa == 1.0f)
                continue;
            // Both sums are read before clearForces, which zeroes force and torque together.
            const btVector3 f = b->getTotalForce() * sl;
            const btVector3 t = b->getTotalTorque() * sa;
            b->setLinearVelocity(b->getLinearVelocity() * sl);
            b->setAngularVelocity(b->getAngularVelocity() * sa);
            b->clearForces();
            // The sums already carry the frozen-axis factors (0 or 1), so applying them again changes nothing.
            b->applyCentralForce(f);
            b->applyTorque(t);
        }
        btDiscreteDynamicsWorld::predictUnconstraintMotion(dt);
    }

    // The solver pushes penetrating bodies apart at depth × erp / dt; limiting the depth it sees limits that speed.
    void solveConstraints(btContactSolverInfo& info) override {
        // The manifolds are walked only when some body has a finite cap; addBody, removeBody and
        // countDepenetrationCap keep the count.
        if (depenetrationCaps > 0) {
            // The larger of the two correction factors gives the smaller allowed depth, so the cap
            // holds whichever one the solver uses.
            const btScalar erp = std::max(info.m_erp, info.m_erp2);
            btDispatcher* d = getDispatcher();
            for (int i = 0; i < d->getNumManifolds(); ++i) {
                btPersistentManifold* m = d->getManifoldByIndexInternal(i);
                // 1e30 stands for no cap. The lower cap of the two bodies wins, and the 1e29
                // threshold below is the one addBody and removeBody count by.
                float cap = 1e30f;
                if (const RigidBody* r = bodyOf(m->getBody0()))
                    cap = std::min(cap, r->maxDepenetrationVelocity());
                if (const RigidBody* r = bodyOf(m->getBody1()))
                    cap = std::min(cap, r->maxDepenetrationVelocity());
                if (cap >= 1e29f)
                    continue;
                // With a cap of 10 m/s, dt 0.02 and erp 0.2 this is -1 m: an overlap of 1.5 m is
                // treated as 1 m and corrected at 1 × 0.2 / 0.02 = 10 m/s.
                const btScalar minDistance = -cap * info.m_timeStep / erp;
                for (int j = 0; j < m->getNumContacts(); ++j) {
                    btManifoldPoint& p = m->getContactPoint(j);
                    // This edits the stored manifold point, so gatherContacts later reports the
                    // limited depth as the separation.
                    if (p.getDistance() < minDistance)
                        p.setDistance(minDistance);
                }
            }
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

    // Limits spin after the solver has run and before poses advance, so speed gained from contact
    // impulses is capped too. The axis is kept: (0, 30, 40) has length 50, and with a maximum of 7
    // it becomes (0, 4.2, 5.6). A zero spin never reaches the division.
    void integrateTransforms(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->isStaticOrKinematicObject() || !b->isActive())
                continue;
            if (const RigidBody* rb = bodyOf(b)) {
                const btVector3 w = b->getAngularVelocity();
                const btScalar max = rb->maxAngularVelocity();
                const btScalar len2 = w.length2();
                if (len2 > max * max)
                    b->setAngularVelocity(w * (max / std::sqrt(len2)));
            }
        }
        btDiscreteDynamicsWorld::integrateTransforms(dt);
    }

public:
    int depenetrationCaps = 0; // bodies with a finite cap
};

namespace {
btDefaultCollisionConstructionInfo collisionInfo() {
    btDefaultCollisionConstructionInfo info;
    // The algorithm pool's cells must hold our own algorithm too (Bullet places it in a cell without checking).
    info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(CompoundMeshAlgorithm));
    return info;
}
} // namespace

// Members are destroyed in reverse order, so the world goes before the solver, broadphase,
// dispatcher and configuration it points to. Keep world below them.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{collisionInfo()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<WorldImpl> world;
    std::vector<Collider*> colliders; // every collider in the world, any order
};

// One touching pair of colliders in one step. The serials are kept beside the pointers because
// dropPairsOf may null the pointers during dispatch, and the list must still compare in order.
struct PhysicsWorld::Pair {
    Collider* a = nullptr; // lower serial
    Collider* b = nullptr;
    uint64_t sa = 0, sb = 0;
    bool trigger = false;
    bool awake = true; // some body of the pair is awake (sleeping pairs get no stay/persist)
    glm::vec3 relativeVelocity{0.0f}; // b minus a, at the contacts' mean point, at the start of the step
    std::vector<ContactPoint> points; // seen from a

    bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool same(const Pair& o) const { return sa == o.sa && sb == o.sb; }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), bt_(std::make_unique<Bullet>()) {
    bt_->world = std::make_unique<WorldImpl>(&bt_->dispatcher, &bt_->broadphase, &bt_->solver, &bt_->config);
    world_ = bt_->world.get();
    // Resting bodies on triangle meshes keep their contacts instead of querying every triangle each step.
    CompoundMeshAlgorithm::registerWith(bt_->dispatcher);
    world_->setGravity(bt::toBt(gravity_));
    // Static objects sleep; only active objects get their bounds refreshed each step.
    world_->setForceUpdateAllAabbs(false);
    // Joints override this with 40 iterations of their own.
    world_->getSolverInfo().m_numIterations = 10;
    // Same function for every world, so setting it again is harmless.
    gContactAddedCallback = &combineMaterials;
    pairs_.reserve(64);
    fresh_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (the scene drops its systems first): cut them loose.
    for (WheelCollider* w : wheels_) {
        w->world_ = nullptr;
        w->body_ = nullptr;
    }
    for (Collider* c : bt_->colliders) {
        // Bullet's object is taken out while the world still exists, because the component owns it
        // and may be destroyed later.
        if (c->object_)
            world_->removeCollisionObject(c->object_.get());
        c->world_ = nullptr;
        c->worldIndex_ = -1;
    }
    for (RigidBody* b : bodies_) {
        if (b->body_)
            world_->removeRigidBody(b->body_.get());
        for (Collider* c : b->colliders_)
            c->body_ = nullptr;
        b->world_ = nullptr;
    }
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    // The old gravity stays in force; a NaN here would spread into the velocities of moving
    // bodies.
    if (!bt::finite(g)) {
        SL_LOG_WARN("physics", "refused a non-finite gravity");
        return;
    }
    gravity_ = g;
    world_->setGravity(bt::toBt(g));
    // Bullet writes the world's gravity into its bodies, so each body applies its own flags again.
    for (RigidBody* b : bodies_)
        b->applyFlags();
}

// ---- Queries -------------------------------------------------------------------------------------------------

namespace {

Collider* colliderOfHit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex() == bt::kColliderObject)
        return static_cast<Collider*>(o->getUserPointer());
    // A body's compound reports part -1 and the child index in the triangle slot; anything else
    // leaves the child unknown, passed as -1.
    if (RigidBody* rb = bodyOf(o))
        return rb->colliderAt(info && info->m_shapePart < 0 ? info->m_triangleIndex : -1);
    return nullptr;
}

// Closest-hit callback that filters by the query and remembers which collider and triangle was
// hit. It holds the query by reference, so it must not outlive it.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const RayQuery& q)
        : ClosestRayResultCallback(from, to), query(q) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
        // The default (sub-simplex) cast against convex shapes is off by millimetres; wheels need better.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A body passes here whatever its layers are, because its compound can hold colliders on
        // different layers; addSingleResult checks the child that was hit.
        if (o->getUserIndex() == bt::kBodyObject)
            return bodyOf(o) != query.ignoreBody;
        if (o->getUserIndex() != bt::kColliderObject)
            return false;
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c->isTrigger() && !query.hitTriggers)
            return false;
        if (query.ignoreBody && c->attachedRigidBody() == query.ignoreBody)
            return false;
        return (layerBit(c->object().layer()) & query.layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOfHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!c || (layerBit(c->object().layer()) & query.layerMask) == 0)
            return m_closestHitFraction; // filtered child of a body: keep looking
        collider = c;
        // For a body the slot holds a compound child, not a triangle, so only a collider's own
        // object yields an index.
        triangle = (r.m_localShapeInfo && r.m_collisionObject->getUserIndex() == bt::kColliderObject)
                       ? r.m_localShapeInfo->m_triangleIndex
                       : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const RayQuery& query;
    Collider* collider = nullptr;
    int triangle = -1;
};

// Walks the broadphase along the segment and tests each object it passes: boxes and spheres (alone, or every
// child of a body's compound) exactly, anything else through Bullet's own test.
struct BroadphaseRay : btBroadphaseRayCallback {
    BroadphaseRay(const btVector3& from, const btVector3& to, RayCallback& result)
        : from(from), to(to), result(result) {
        // Bullet's tree walk reads the inverse direction, the signs and the length from this
        // object, so they have to be set up front. From (0, 0, 0) to (0, 0, -4) the direction is
        // (0, 0, -1), the inverse (large, large, -1), the signs (0, 0, 1) and the length 4.
        // lineCast rules out equal end points, which have no direction.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0))
            return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(o->getBroadphaseHandle()))
            test(o);
        return true;
    }

    static bool exact(const btCollisionShape* s) {
        return s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    }

    void test(btCollisionObject* o) {
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& pose = o->getWorldTransform();
        if (exact(shape)) {
            testExact(o, shape, pose, -1);
            return;
        }
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int n = compound->getNumChildShapes();
            // All or nothing: one child of another type sends the whole compound to Bullet's test.
            bool allExact = true;
            for (int i = 0; i < n && allExact; ++i)
                allExact = exact(compound->getChildShape(i));
            if (allExact) {
                for (int i = 0; i < n; ++i)
                    testExact(o, compound->getChildShape(i), pose * compound->getChildTransform(i), i);
                return;
            }
        }
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, o, shape, pose, result);
    }

    // `child`: the shape's index in the object's compound, or -1 for the object's own shape.
    void testExact(btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, int child) {
        btScalar fraction = 0;
        btVector3 normal;
        bool hit = false;
        // The extents with margin are the true box size, as Bullet stores box extents with the
        // margin taken off. The sphere needs only a centre, since turning it changes nothing.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            hit = bt::rayHitsBox(from, to, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                                 fraction, normal);
        else
            hit = bt::rayHitsSphere(from, to, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(),
                                    fraction, normal);
        if (!hit || fraction >= result.m_closestHitFraction)
            return;
        // As Bullet reports a compound's child: part -1, the child's index in the triangle slot.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, normal, fraction);
        result.addSingleResult(r, true);
    }

    btVector3 from, to;
    RayCallback& result;
};

} // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const RayQuery& query) const {
    // Rejects an infinite distance too, since the end point has to be finite. A false result
    // leaves hit untouched.
    if (!bt::finite(origin) || !bt::finite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f)
        return false;
    const float len = glm::length(direction);
    if (len < 1e-12f)
        return false;
    // The direction need not be unit length: (0, 0, 2) with a distance of 10 has len 2 and ends 10
    // m along z.
    return lineCast(origin, origin + direction * (maxDistance / len), hit, query);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           const RayQuery& query) const {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, hit, query);
}

bool PhysicsWorld::lineCast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                            const RayQuery& query) const {
    if (!bt::finite(start) || !bt::finite(end) || start == end)
        return false;
    const btVector3 from = bt::toBt(start), to = bt::toBt(end);
    RayCallback cb(from, to, query);
    BroadphaseRay walk(from, to, cb);
    world_->getBroadphase()->rayTest(from, to, walk);
    if (!cb.hasHit() || !cb.collider)
        return false;
    hit.point = bt::toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(bt::toGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * glm::length(end - start);
    hit.collider = cb.collider;
    hit.rigidBody = cb.collider->attachedRigidBody();
    hit.triangleIndex = cb.triangle;
    return true;
}

bool PhysicsWorld::lineCast(const glm::vec3& start, const glm::vec3& end, const RayQuery& query) const {
    RaycastHit hit;
    return lineCast(start, end, hit, query);
}

// ---- Membership ----------------------------------------------------------------------------------------------

void PhysicsWorld::insertObject(Collider& c) {
    btCollisionObject* o = c.object_.get();
    int group = bt::kStaticGroup, mask = bt::kStaticMask;
    // The body test comes first, so an object attached to a body gets the body trigger filter and
    // not a static one.
    if (c.body_) {
        group = bt::kBodyTriggerGroup;
        mask = bt::kBodyTriggerMask;
    } else if (c.isTrigger()) {
        group = bt::kStaticTriggerGroup;
        mask = bt::kStaticTriggerMask;
    }
    world_->addCollisionObject(o, group, mask);
}

void PhysicsWorld::insertBody(RigidBody& b) {
    btRigidBody* rb = b.body_.get();
    if (b.isKinematic())
        world_->addRigidBody(rb, bt::kKinematicGroup, bt::kKinematicMask);
    else
        world_->addRigidBody(rb, bt::kDynamicGroup, bt::kDynamicMask);
    b.applyFlags(); // adding resets the body's gravity to the world's
}

void PhysicsWorld::removeBulletBody(RigidBody& b) {
    if (b.body_ && b.body_->isInWorld())
        world_->removeRigidBody(b.body_.get());
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_)
        return;
    c.world_ = this;
    c.serial_ = nextSerial();
    c.worldIndex_ = static_cast<int>(bt_->colliders.size());
    bt_->colliders.push_back(&c);
    // A body above that has not entered the world yet does not count: the collider starts static,
    // and addBody adopts it later.
    RigidBody* body = c.object().findComponentInParent<RigidBody>();
    if (body && body->inWorld())
        body->attach(c);
    else
        c.makeStatic();
    // staticCount_ counts colliders without a body; removeCollider and removeBody follow the same
    // rule.
    if (!c.body_)
        ++staticCount_;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this)
        return;
    dropPairsOf(c);
    if (c.body_)
        c.body_->detach(c);
    else
        --staticCount_;
    if (c.object_) {
        // The object must leave the world before it is freed, and it goes before shape_, which it
        // points to.
        world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    c.shape_.reset();
    // Swap-remove from the list.
    const int i = c.worldIndex_;
    Collider* last = bt_->colliders.back();
    // If c is itself the last entry this writes its own slot back, which is why worldIndex_ is set
    // to -1 only afterwards.
    bt_->colliders[i] = last;
    last->worldIndex_ = i;
    bt_->colliders.pop_back();
    c.worldIndex_ = -1;
    c.world_ = nullptr;
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.world_)
        return;
    b.world_ = this;
    b.serial_ = nextSerial();
    b.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // The Bullet body has to exist before colliders can be attached to it.
    b.create();
    if (b.maxDepenetrationVelocity() < 1e29f)
        ++bt_->world->depenetrationCaps;
    // Colliders that came first (static for now) or that hang under an outer body join this one.
    b.adoptColliders();
    for (WheelCollider* w : wheels_)
        w->body_ = nullptr; // re-resolved at the next step
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.world_ != this)
        return;
    if (b.maxDepenetrationVelocity() < 1e29f)
        --bt_->world->depenetrationCaps;
    // Its joints go first: a constraint must never outlive a body it holds.
    for (Joint* j : joints_)
        if (j->involves(b))
            j->disconnect();
    // Its colliders stay in the world as static geometry, or join an outer body.
    removeBulletBody(b);
    // A copy, because detach runs on each entry below and the colliders still need a new home
    // after the body has been taken apart.
    std::vector<Collider*> orphans = b.colliders_;
    for (Collider* c : b.bodyTriggers_)
        orphans.push_back(c);
    for (Collider* c : orphans) {
        dropPairsOf(*c);
        b.detach(*c);
    }
    // The Bullet body is freed before the compound shape it uses.
    b.body_.reset();
    b.compound_.reset();
    for (WheelCollider* w : wheels_)
        if (w->body_ == &b)
            w->body_ = nullptr;
    // Erasing keeps the order of bodies_, so the indices after the gap have to move down by one.
    bodies_.erase(bodies_.begin() + b.worldIndex_);
    for (size_t i = b.worldIndex_; i < bodies_.size(); ++i)
        bodies_[i]->worldIndex_ = static_cast<int>(i);
    b.worldIndex_ = -1;
    b.world_ = nullptr;
    for (Collider* c : orphans) {
        if (c->world_ != this)
            continue;
        RigidBody* outer = c->object().findComponentInParent<RigidBody>();
        // The component can still be on its object, so the search may find b itself again; climb
        // from the parent until another body or none turns up.
        while (outer == &b) {
            Transform* p = outer->object().transform().parent();
            outer = p ? p->object().findComponentInParent<RigidBody>() : nullptr;
        }
        if (outer && outer->inWorld())
            outer->attach(*c);
        else {
            c->makeStatic();
            ++staticCount_;
        }
    }
}

// The count has to match the bodies in the world with a finite cap, so a body whose cap turns
// finite or infinite while it is in the world needs +1 or -1 here.
void PhysicsWorld::countDepenetrationCap(int delta) { bt_->world->depenetrationCaps += delta; }

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.world_)
        return;
    w.world_ = this;
    wheels_.push_back(&w);
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (w.world_ != this)
        return;
    wheels_.erase(std::find(wheels_.begin(), wheels_.end(), &w));
    w.world_ = nullptr;
    w.body_ = nullptr;
}

void PhysicsWorld::objectDestroyed(SceneObject& object) {
    for (const auto& comp : object.components()) {
        if (auto* w = dynamic_cast<WheelCollider*>(comp.get()))
            removeWheel(*w);
        else if (auto* c = dynamic_cast<Collider*>(comp.get()))
            removeCollider(*c);
    }
    // Bodies go in a second pass: with this object's colliders already removed, removeBody does
    // not turn them into static geometry.
    for (const auto& comp : object.components())
        if (auto* b = dynamic_cast<RigidBody*>(comp.get()))
            removeBody(*b);
}

// ---- The step ------------------------------------------------------------------------------------------------

void PhysicsWorld::syncBodiesIn() {
    for (RigidBody* b : bodies_)
        b->syncIn();
}

void PhysicsWorld::syncBodiesOut() {
    for (RigidBody* b : bodies_)
        b->syncOut();
}

// Works body by body: collects the live wheels, solves for the split, then clamps and rescales it.
// For M = 1000 and wheels at z = 1 and z = -3 (x = 0), λ0 is about 625 and λ2 about 125, so the
// shares are 750 and 250; they add up to 1000 and balance, 750 × 1 = 250 × 3.
void PhysicsWorld::updateSprungMasses() {
    // Wheels of one body share its mass: m_i = λ0 + λ1·x_i + λ2·z_i, the least-norm split with Σm_i = M,
    // Σm_i·x_i = 0 and Σm_i·z_i = 0 (x, z: wheel positions relative to the centre of mass, body axes).
    constexpr int kMaxWheels = 32;
    WheelCollider* group[kMaxWheels];
    glm::vec2 pos[kMaxWheels];
    const size_t n = wheels_.size();
    for (size_t i = 0; i < n; ++i) {
        WheelCollider* first = wheels_[i];
        RigidBody* body = first->body_;
        if (!body || !first->isLive() || !body->body_)
            continue;
        // Only the first wheel of each body does the work.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = wheels_[j]->body_ == body && wheels_[j]->isLive();
        if (seen)
            continue;
        int count = 0;
        const glm::vec3 com = body->centerOfMass();
        const glm::quat inv = glm::inverse(body->rotation());
        const glm::vec3 origin = body->position();
        for (size_t j = i; j < n && count < kMaxWheels; ++j) {
            WheelCollider* w = wheels_[j];
            if (w->body_ != body || !w->isLive())
                continue;
            // World position to body axes, then relative to the centre of mass, so a wheel right
            // under it sits at (0, 0).
            const glm::vec3 local = inv * (w->transform().transformPoint(w->center()) - origin) - com;
            group[count] = w;
            pos[count] = glm::vec2(local.x, local.z);
            ++count;
        }
        const float mass = body->mass();
        for (int k = 0; k < count; ++k)
            group[k]->groupSize_ = count;
        if (count == 1) {
            group[0]->sprungMass_ = mass;
            continue;
        }
        // Sum over the wheels of r·rᵀ with r = (1, x, z). As a wheel's mass is r·λ, the three
        // conditions on the masses become a·λ = (M, 0, 0).
        double a[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (int k = 0; k < count; ++k) {
            const double r[3] = {1.0, pos[k].x, pos[k].y};
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v)
                    a[u][v] += r[u] * r[v];
        }
        // Wheels in one line, as on a motorcycle, make a singular. A small term on the diagonal,
        // scaled to the size of the entries, keeps the system solvable and hardly moves the
        // result.
        const double eps = 1e-6 * (a[0][0] + a[1][1] + a[2][2]);
        for (int u = 0; u < 3; ++u)
            a[u][u] += eps;
        // Solve a·λ = (M, 0, 0) by Cramer's rule: only the first column of the inverse is needed.
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        double lambda[3] = {mass / static_cast<double>(count), 0.0, 0.0};
        if (std::abs(det) > 1e-12) {
            lambda[0] = mass * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
            lambda[1] = -mass * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det;
            lambda[2] = mass * (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
        }
        double sum = 0.0;
        double share[kMaxWheels];
        for (int k = 0; k < count; ++k) {
            // A centre of mass outside the wheel base would give some wheels a negative load.
            // Those get 0, and dividing by sum below makes the rest add up to the body's mass
            // again.
            share[k] = std::max(0.0, lambda[0] + lambda[1] * pos[k].x + lambda[2] * pos[k].y);
            sum += share[k];
        }
        for (int k = 0; k < count; ++k)
            group[k]->sprungMass_ =
                sum > 1e-9 ? static_cast<float>(share[k] * mass / sum) : mass / static_cast<float>(count);
    }
}

// Only lists the joint; physicsStep makes the constraint once its bodies are in the world.
void PhysicsWorld::addJoint(Joint& j) {
    if (j.worldIndex_ >= 0)
        return;
    j.worldIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
}

void PhysicsWorld::removeJoint(Joint& j) {
    const int i = j.worldIndex_;
    // Checking that the slot really holds j makes a second removal, or one from another world, do
    // nothing.
    if (i < 0 || i >= static_cast<int>(joints_.size()) || joints_[static_cast<size_t>(i)] != &j)
        return;
    joints_[static_cast<size_t>(i)] = joints_.back();
    joints_[static_cast<size_t>(i)]->worldIndex_ = i;
    joints_.pop_back();
    j.worldIndex_ = -1;
}

// Order matters. Joints connect first and are tried again each step until their bodies are in the
// world. Wheels need a resolved body and a fresh mass split before they simulate, and they run
// before Bullet steps. Contacts are gathered after the bodies are synced out, and the hooks come
// last, once the list of pairs is complete.
void PhysicsWorld::physicsStep(float stepSeconds) {
    for (Joint* j : joints_)
        if (!j->connected())
            j->connect(*this);
    syncBodiesIn();
    for (WheelCollider* w : wheels_)
        if (w->isLive() && (!w->body_ || !w->body_->inWorld()))
            w->resolveBody();
    updateSprungMasses();
    const float g = glm::length(gravity_);
    for (WheelCollider* w : wheels_)
        if (w->isLive())
            w->simulate(stepSeconds, g);
    // Zero sub-steps makes Bullet take one step of exactly the given length, without its own clock
    // or interpolation.
    world_->stepSimulation(stepSeconds, 0, stepSeconds);
    ++steps_;
    syncBodiesOut();
    gatherContacts();
    dispatchContacts();
}

void PhysicsWorld::interpolate(float alpha) {
    alpha = std::clamp(std::isfinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f);
    for (RigidBody* b : bodies_)
        b->showInterpolated(alpha);
}

// ---- Contacts ------------------------------------------------------------------------------------------------

namespace {

glm::vec3 stepStartVelocityAt(const Collider* c, const glm::vec3& p) {
    const RigidBody* b = c->attachedRigidBody();
    return b ? b->stepStartPointVelocity(p) : glm::vec3(0.0f);
}

// A static, kinematic or sleeping side does not keep a pair awake, so a pair with two such sides
// gets a begin but no stay.
bool awakeSide(const Collider* c) {
    const RigidBody* b = c->attachedRigidBody();
    return b && !b->isSleeping() && !b->isKinematic();
}

} // namespace

// Turns Bullet's manifolds into pairs of colliders in fresh_, sorted by serial. One manifold can
// yield several pairs, because a body's compound may touch with more than one child. Used pairs
// wait in spare_ so their point buffers are reused; their points are cleared before they go there.
void PhysicsWorld::gatherContacts() {
    // Recycle last step's fresh buffers.
    for (Pair& p : fresh_) {
        p.points.clear();
        spare_.push_back(std::move(p));
    }
    fresh_.clear();
    btDispatcher& d = bt_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const size_t firstPair = fresh_.size();
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const float distance = pt.getDistance();
            if (distance > kTouchDistance)
                continue;
            // The point's index names the compound child that touched; a collider's own object
            // needs no lookup.
            Collider* c0 = o0->getUserIndex() == bt::kColliderObject
                               ? static_cast<Collider*>(o0->getUserPointer())
                               : (bodyOf(o0) ? bodyOf(o0)->colliderAt(pt.m_index0) : nullptr);
            Collider* c1 = o1->getUserIndex() == bt::kColliderObject
                               ? static_cast<Collider*>(o1->getUserPointer())
                               : (bodyOf(o1) ? bodyOf(o1)->colliderAt(pt.m_index1) : nullptr);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // The collider with the lower serial becomes a whichever side Bullet put it on, so the
            // pair compares equal from step to step.
            const bool flip = c1->serial() < c0->serial();
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            Pair* pair = nullptr;
            for (size_t k = firstPair; k < fresh_.size() && !pair; ++k)
                if (fresh_[k].a == a && fresh_[k].b == b)
                    pair = &fresh_[k];
            if (!pair) {
                if (!spare_.empty()) {
                    fresh_.push_back(std::move(spare_.back()));
                    spare_.pop_back();
                } else {
                    fresh_.emplace_back();
                }
                pair = &fresh_.back();
                pair->a = a;
                pair->b = b;
                pair->sa = a->serial();
                pair->sb = b->serial();
                pair->trigger = a->isTrigger() || b->isTrigger();
                pair->awake = awakeSide(a) || awakeSide(b);
            }
            ContactPoint cp;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 n = bt::toGlm(pt.m_normalWorldOnB);
            cp.point = 0.5f * (bt::toGlm(pt.getPositionWorldOnA()) + bt::toGlm(pt.getPositionWorldOnB()));
            // The stored normal points towards a. n points to c0, so it is reversed when c0 became
            // b.
            cp.normal = flip ? -n : n;
            cp.separation = distance;
            cp.thisCollider = a;
            cp.otherCollider = b;
            pair->points.push_back(cp);
        }
    }
    for (Pair& p : fresh_) {
        glm::vec3 mean(0.0f);
        for (const ContactPoint& cp : p.points)
            mean += cp.point;
        // Never divides by zero: a pair is created only when a point is about to be added.
        mean /= static_cast<float>(p.points.size());
        // Bullet's current velocities already include the solver's response; the step-start ones
        // still show how fast the two came together.
        p.relativeVelocity = stepStartVelocityAt(p.b, mean) - stepStartVelocityAt(p.a, mean);
    }
    // dispatchContacts walks two lists side by side and relies on this order.
    std::sort(fresh_.begin(), fresh_.end());
}

// Forgets the last step's pairs of a collider. Outside a dispatch they vanish without an exit
// call, and their buffers go to spare_.
void PhysicsWorld::dropPairsOf(const Collider& c) {
    auto gone = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    // Erasing now would shift entries that dispatchContacts is walking and passing by reference;
    // deliver skips the nulled ones.
    if (dispatching_) {
        // Mid-dispatch: mark, compact afterwards.
        for (Pair& p : pairs_)
            if (gone(p))
                p.a = p.b = nullptr;
        return;
    }
    for (size_t i = 0; i < pairs_.size();) {
        if (gone(pairs_[i])) {
            pairs_[i].points.clear();
            spare_.push_back(std::move(pairs_[i]));
            pairs_.erase(pairs_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

namespace {

enum Phase { kBegin = 0, kStay = 1, kExit = 2 };

void callHook(Component& comp, Phase phase, bool trigger, Collider& other, const Collision& collision) {
    if (trigger) {
        if (phase == kBegin)
            comp.onEnterTrigger(other);
        else if (phase == kStay)
            comp.onStayInTrigger(other);
        else
            comp.onLeaveTrigger(other);
    } else if (phase == kBegin) {
        comp.onCollisionBegin(collision);
    } else if (phase == kStay) {
        comp.onCollisionPersist(collision);
    }
}

// The live components of the collider's object, then of its body's object when that is another object.
void deliverTo(Collider& self, Phase phase, bool trigger, Collider& other, const Collision& collision) {
    SceneObject* objects[2] = {&self.object(), nullptr};
    if (RigidBody* b = self.attachedRigidBody())
        if (&b->object() != objects[0])
            objects[1] = &b->object();
    for (SceneObject* o : objects) {
        if (!o)
            continue;
        // Goes by index and asks for the size each round, since a hook may add components and move
        // the vector. Delivery stops once either collider has left the world.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* comp = o->components()[i].get();
            if (comp->isLive())
                callHook(*comp, phase, trigger, other, collision);
            if (!self.inWorld() || !other.inWorld())
                return;
        }
    }
}

// Describes the contact from self's side. The points are stored as seen from the pair's a, so for
// b flip turns the normals and swaps the colliders; the caller negates the velocity.
void fillCollision(Collision& out, Collider& self, Collider& other, const glm::vec3& relVel,
                   const std::vector<ContactPoint>& points, bool flip) {
    out.thisCollider = &self;
    out.collider = &other;
    out.rigidBody = other.attachedRigidBody();
    out.object = out.rigidBody ? &out.rigidBody->object() : &other.object();
    out.relativeVelocity = relVel;
    out.contacts.clear();
    for (const ContactPoint& p : points) {
        ContactPoint q = p;
        if (flip) {
            q.normal = -p.normal;
            q.thisCollider = p.otherCollider;
            q.otherCollider = p.thisCollider;
        }
        out.contacts.push_back(q);
    }
}

} // namespace

void PhysicsWorld::deliver(Pair& p, int phaseValue) {
    const Phase phase = static_cast<Phase>(phaseValue);
    if (!p.a || !p.b || !p.a->inWorld() || !p.b->inWorld())
        return;
    if (!p.trigger && phase == kExit)
        return; // solid colliders report begin and persist only
    // One reused buffer, which saves allocating contacts for each call. It is overwritten for the
    // second side, so a hook must not keep a reference to it.
    static thread_local Collision scratch;
    fillCollision(scratch, *p.a, *p.b, p.relativeVelocity, p.points, false);
    deliverTo(*p.a, phase, p.trigger, *p.b, scratch);
    // The hooks of the first side may have removed either collider, so the pair is checked afresh
    // before the second side is told.
    if (!p.a || !p.b || !p.a->inWorld() || !p.b->inWorld())
        return;
    fillCollision(scratch, *p.b, *p.a, -p.relativeVelocity, p.points, true);
    deliverTo(*p.b, phase, p.trigger, *p.a, scratch);
}

// Compares the sorted lists of this step and the last in one walk per phase. With last (1,2),
// (1,5) and now (1,2), (3,4), the pair (3,4) begins, (1,2) stays if awake, and (1,5) exits. Begins
// are sent before stays, and stays before exits.
void PhysicsWorld::dispatchContacts() {
    // Pairs that stopped touching while both sides sleep are still touching: Bullet keeps their manifolds, so
    // only a pair missing from `fresh_` has really ended.
    dispatching_ = true;
    // Begins.
    size_t j = 0;
    for (Pair& f : fresh_) {
        while (j < pairs_.size() && pairs_[j] < f)
            ++j;
        if (j >= pairs_.size() || !pairs_[j].same(f))
            deliver(f, kBegin);
    }
    // Stays.
    j = 0;
    for (Pair& f : fresh_) {
        while (j < pairs_.size() && pairs_[j] < f)
            ++j;
        if (j < pairs_.size() && pairs_[j].same(f) && f.awake)
            deliver(f, kStay);
    }
    // Exits: in the last step's list, not in this one.
    j = 0;
    for (Pair& old : pairs_) {
        while (j < fresh_.size() && fresh_[j] < old)
            ++j;
        if (j >= fresh_.size() || !fresh_[j].same(old))
            deliver(old, kExit);
    }
    dispatching_ = false;
    // This step's pairs become the known ones; a collider removed during dispatch is dropped from them.
    std::swap(pairs_, fresh_);
    // What remains here is what the next step compares with, so a pair removed now counts as new
    // if it touches again.
    for (size_t i = 0; i < pairs_.size();) {
        Pair& p = pairs_[i];
        if (!p.a || !p.b || !p.a->inWorld() || !p.b->inWorld()) {
            p.points.clear();
            spare_.push_back(std::move(p));
            pairs_.erase(pairs_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // `fresh_` (last step's list now) is recycled at the next gather.
}

} // namespace sl
