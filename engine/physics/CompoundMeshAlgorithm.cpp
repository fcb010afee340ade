/*
 * Puts a caching form of Bullet's compound algorithm into the dispatcher for both orders of the
 * pair. Each processCollision call works out the body's pose in mesh space and asks stayedPut to
 * compare it with the stored one. A match only refreshes the existing manifolds; otherwise the
 * base class runs its query and the pose and both layout numbers are stored for later calls.
 */
#include "CompoundMeshAlgorithm.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace sl {

namespace {

struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap) override {
        // The world sizes the pool's cells to fit it (PhysicsWorld.cpp, collisionInfo).
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
        // Built in place in the dispatcher's memory, so it must be destroyed and handed back
        // through the dispatcher, never with plain delete.
        return new (mem) CompoundMeshAlgorithm(ci, body0Wrap, body1Wrap, m_swapped);
    }
};

// The dispatcher keeps only pointers to these, so they live at file scope to outlast it.
CreateFunc gCompoundFirst(false);
CreateFunc gMeshFirst(true);

} // namespace

CompoundMeshAlgorithm::CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                             const btCollisionObjectWrapper* body0Wrap,
                                             const btCollisionObjectWrapper* body1Wrap, bool isSwapped)
    : btCompoundCollisionAlgorithm(ci, body0Wrap, body1Wrap, isSwapped) {}

void CompoundMeshAlgorithm::registerWith(btCollisionDispatcher& dispatcher) {
    // The flag in each creator must match the order of the types here, since processCollision
    // relies on it to tell the body from the mesh.
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &gCompoundFirst);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &gMeshFirst);
}

bool CompoundMeshAlgorithm::stayedPut(const btTransform& relative, const btCollisionShape* shape) const {
    if (!queried_)
        return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // Checked apart from the pose, because a changed child makes the old contacts stale even when
    // the body has not moved.
    if (compound->getUpdateRevision() != lastRevision_ || compound->getUserIndex() != lastLayout_)
        return false;
    // Compares squares to avoid a root. The limit covers the whole offset, not each axis: 0.06 mm
    // along x and 0.09 mm along y make about 0.108 mm, which is over 0.1 mm.
    if ((relative.getOrigin() - lastRelative_.getOrigin()).length2() > kReuseDistance * kReuseDistance)
        return false;
    const btMatrix3x3& a = relative.getBasis();
    const btMatrix3x3& b = lastRelative_.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a[r][c] - b[r][c]) > kReuseTurn)
                return false;
    return true;
}

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                             const btCollisionObjectWrapper* body1Wrap,
                                             const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
    const btCollisionObjectWrapper* bodyWrap = m_isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* meshWrap = m_isSwapped ? body0Wrap : body1Wrap;
    // Measured in mesh space, so a body and mesh moved together still count as unmoved.
    const btTransform relative = meshWrap->getWorldTransform().inverseTimes(bodyWrap->getWorldTransform());
    if (stayedPut(relative, bodyWrap->getCollisionShape())) {
        // Bullet's own refresh: recompute each point from its body-local anchors and drop the ones that drifted
        // apart or sideways beyond the breaking threshold.
        manifolds_.resize(0);
        // This call appends, so the scratch array has to be emptied first or the previous step's
        // pointers would stay in it.
        getAllContactManifolds(manifolds_);
        for (int i = 0; i < manifolds_.size(); ++i) {
            btPersistentManifold* m = manifolds_[i];
            // Uses the manifold's own body order, which need not be that of the wrappers.
            m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
        }
        // The stored pose is left alone here, so slow drift adds up: two moves of 0.06 mm the same
        // way make 0.12 mm, and the second brings on a full query.
        return;
    }
    // The wrappers go on in their original order, because the base class applies the swap flag
    // itself.
    btCompoundCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
    const auto* compound = static_cast<const btCompoundShape*>(bodyWrap->getCollisionShape());
    queried_ = true;
    lastRelative_ = relative;
    lastRevision_ = compound->getUpdateRevision();
    lastLayout_ = compound->getUserIndex();
}

} // namespace sl
