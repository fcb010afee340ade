/*
 * Keeps a sphere's radius and centre, rebuilding after each finite change and ignoring non-finite
 * ones; the Bullet shape depends on radius and scale alone.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"

namespace sl {

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius))
        return;
    radius_ = std::abs(radius);
    rebuild();
}

void SphereCollider::setCenter(const glm::vec3& center) {
    if (!bt::finite(center))
        return;
    center_ = center;
    rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale) const {
    // A btSphereShape cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // The floor keeps a zero radius or scale from giving a zero-size sphere.
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

} // namespace sl
