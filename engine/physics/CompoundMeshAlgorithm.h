#pragma once
// Contacts between a body (its compound of colliders) and a static triangle mesh, reused while the body stays put.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

class btCollisionDispatcher;

namespace sl {

// Bullet redoes a box-against-triangle query for every triangle under a body each step, even when the body has
// not moved: an awake crate resting on a fine track mesh costs several µs a step. This algorithm remembers where
// the body stood relative to the mesh at its last full query; while it stays within a fraction of a millimetre
// (and a fraction of a milliradian) of that pose and its collider layout is unchanged, it only refreshes the
// contact points it already has (their depths and world positions follow the body exactly, as between Bullet's
// own queries) instead of querying the triangles again. Any larger motion, a teleport, a moved mesh or a changed
// collider layout runs the full query. The decision depends only on the state of the world, so steps stay
// deterministic.
class CompoundMeshAlgorithm : public btCompoundCollisionAlgorithm {
public:
    // Largest offset of the body from its last queried pose that still reuses the contacts (m).
    static constexpr float kReuseDistance = 1e-4f;
    // Largest turn from that pose that still reuses them (rad; compared as the largest change of a rotation
    // matrix entry, which is the turn angle for small turns).
    static constexpr float kReuseTurn = 1e-4f;

    CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                          const btCollisionObjectWrapper* body1Wrap, bool isSwapped);

    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Makes the dispatcher use this algorithm for compound-against-triangle-mesh pairs (both orders).
    static void registerWith(btCollisionDispatcher& dispatcher);

private:
    bool stayedPut(const btTransform& relative, const btCollisionShape* compound) const;

    bool queried_ = false;
    btTransform lastRelative_;      // body in mesh space at the last full query
    int lastRevision_ = -1;         // compound's child list revision then
    int lastLayout_ = -1;           // compound's child placement revision then (its user index)
    btManifoldArray manifolds_;     // scratch, reused
};

} // namespace sl
