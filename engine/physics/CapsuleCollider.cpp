/*
 * Keeps a capsule's dimensions and builds the matching Bullet shape for a given scale. Setters
 * ignore non-finite input, fold negative sizes to positive and clamp the axis, then call rebuild
 * so that a registered collider picks up the change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"

namespace sl {

void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius))
        return;
    radius_ = std::abs(radius);
    rebuild();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height))
        return;
    height_ = std::abs(height);
    rebuild();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    rebuild();
}

void CapsuleCollider::setCenter(const glm::vec3& center) {
    if (!bt::finite(center))
        return;
    center_ = center;
    rebuild();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction_, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    // A capsule's section must stay round, so the larger scale across the axis wins. With axis 1,
    // scale (2, 3, 1), radius 0.5 and height 2, r is 1 and the cylinder is 2 * 3 - 2 = 4.
    const float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(radius_ * cross, 1e-4f);
    // Bullet's height is the cylinder part between the two cap centres.
    const float cylinder = std::max(height_ * s[axis] - 2.0f * r, 0.0f);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace sl
