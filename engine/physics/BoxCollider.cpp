#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"

namespace sl {

void BoxCollider::setSize(const glm::vec3& size) {
    if (!bt::finite(size))
        return;
    size_ = glm::abs(size);
    rebuild();
}

void BoxCollider::setCenter(const glm::vec3& center) {
    if (!bt::finite(center))
        return;
    center_ = center;
    rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::toBt(half));
    // Bullet keeps the margin inside the box; a small box needs a smaller one.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace sl
