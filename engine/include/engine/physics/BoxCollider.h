#pragma once
// A box: full edge lengths and centre in the object's local space; scales with the object's world scale.
#include "engine/physics/Collider.h"

namespace sl {

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    glm::vec3 size_{1.0f};   // full edge lengths, m
    glm::vec3 center_{0.0f}; // m, object local
};

} // namespace sl
