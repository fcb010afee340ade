#pragma once
// A sphere; its radius scales with the largest axis of the object's world scale.
#include "engine/physics/Collider.h"

namespace sl {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    float radius_ = 0.5f;    // m
    glm::vec3 center_{0.0f}; // m, object local
};

} // namespace sl
