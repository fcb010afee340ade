#pragma once
// A mesh given as vertices and triangle indices (three per triangle) in the object's local space.
// convex = true: the convex hull of the vertices, for moving bodies. convex = false: the exact triangles, for
// static or kinematic geometry; a dynamic body gets the hull instead, with a warning in the log.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace sl {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Replaces the mesh (and rebuilds the shape when the collider is in the world).
    void setMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    std::unique_ptr<btCollisionShape> buildMovingShape(const glm::vec3& scale) const override;
    bool canMove() const override { return convex_; }

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    struct Baked;
    std::vector<glm::vec3> vertices_; // m, object local
    std::vector<uint32_t> indices_;   // three per triangle
    bool convex_ = false;
    // The scaled copy of the triangles that a triangle-mesh shape points into; lives as long as the shape.
    mutable std::unique_ptr<Baked> baked_;
};

} // namespace sl
