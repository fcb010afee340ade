#pragma once
// A capsule: a cylinder with hemispherical ends along one local axis. The radius scales with the larger of the
// two cross axes of the object's world scale, the height with its own axis.
#include "engine/physics/Collider.h"

namespace sl {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis); // 0 = x, 1 = y, 2 = z
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    float radius_ = 0.5f;    // m
    float height_ = 2.0f;    // m, end to end including the caps (at least 2 × radius)
    int direction_ = 1;      // 0 = x, 1 = y, 2 = z
    glm::vec3 center_{0.0f}; // m, object local
};

} // namespace sl
