/*
 * Converts vectors, rotations and poses between glm and Bullet, tests values for being finite, and
 * defines the object tags and broadphase filter bits. Bullet's default filter pairs two objects
 * only if each one's mask holds the other's group, so a change to one mask needs the matching
 * change in its partner's.
 */
#pragma once
// glm <-> Bullet conversions (internal to the physics module).
#include <cmath>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl::bt {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The glm constructor takes w first while Bullet's takes it last; swapping the order would give a
// wrong rotation without any compile error.
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform transform(const glm::quat& q, const glm::vec3& p) { return btTransform(toBt(q), toBt(p)); }

inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Collision object kinds (btCollisionObject user index).
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups: who may pair with whom.
enum Group : int {
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    kStaticTriggerGroup = 8,
    kBodyTriggerGroup = 16,
};
constexpr int kDynamicMask = kDynamicGroup | kStaticGroup | kKinematicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
// Leaves out static, kinematic and static trigger objects, so those pairs never reach the narrow
// phase: 1 | 16 = 17.
constexpr int kStaticMask = kDynamicGroup | kBodyTriggerGroup;
constexpr int kKinematicMask = kDynamicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
constexpr int kBodyTriggerMask = kDynamicMask;

} // namespace sl::bt
