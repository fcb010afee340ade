/*
 * Turns a vertex and index list into a Bullet collision shape. Changing the mesh or the convex
 * flag calls rebuild. buildShape gives either a convex hull or an exact triangle mesh, while
 * buildMovingShape gives a hull whatever the flag says. A null result means there is nothing to
 * collide with. The triangle shape reads its data from baked_, which must therefore live as long
 * as that shape.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

// Storage the triangle array points into. Bullet copies none of it, so neither vector may be
// resized or freed while the array is in use.
struct MeshCollider::Baked {
    std::vector<float> vertices; // x, y, z, scaled
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // Leave the world before the triangles the shape points into go away.
    onDisable();
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    rebuild();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    rebuild();
}

namespace {
std::unique_ptr<btCollisionShape> hull(const std::vector<glm::vec3>& vertices, const glm::vec3& scale) {
    auto shape = std::make_unique<btConvexHullShape>();
    // Non-finite points are left out, which is possible here because no index refers to a vertex.
    for (const glm::vec3& v : vertices)
        if (bt::finite(v))
            shape->addPoint(bt::toBt(v * scale), false);
    // Needed because addPoint was told not to update the bounds for each point.
    shape->recalcLocalAabb();
    return shape;
}
} // namespace

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale) const {
    if (vertices_.empty())
        return nullptr; // not given yet (code sets the mesh after adding the component), or empty on purpose
    if (convex_)
        return hull(vertices_, scale);
    // A trailing partial triangle is ignored: 8 indices make 2 triangles and only the first 6 are
    // read.
    const size_t triangles = indices_.size() / 3;
    for (size_t i = 0; i < triangles * 3; ++i)
        if (indices_[i] >= vertices_.size()) {
            SL_LOG_ERROR("physics", "MeshCollider on '" << object().path() << "': index " << indices_[i]
                                                        << " at position " << i << " is past the "
                                                        << vertices_.size() << " vertices; it collides with nothing");
            return nullptr;
        }
    if (triangles == 0) {
        SL_LOG_WARN("physics", "MeshCollider on '" << object().path() << "' has no triangles; it collides with nothing");
        return nullptr;
    }
    baked_ = std::make_unique<Baked>();
    baked_->vertices.reserve(vertices_.size() * 3);
    for (const glm::vec3& v : vertices_) {
        // A non-finite vertex becomes the origin instead of being skipped, since dropping it would
        // shift the numbering of the vertices after it.
        const glm::vec3 s = bt::finite(v) ? v * scale : glm::vec3(0.0f);
        baked_->vertices.insert(baked_->vertices.end(), {s.x, s.y, s.z});
    }
    baked_->indices.assign(indices_.begin(), indices_.begin() + static_cast<long>(triangles * 3));
    baked_->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), baked_->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), baked_->vertices.data(), 3 * static_cast<int>(sizeof(float)));
    // No collision margin: bodies rest on the true surface. (A margin makes Bullet's box-against-triangle contacts
    // cheaper but floats everything by it.)
    return std::make_unique<btBvhTriangleMeshShape>(baked_->array.get(), true, true);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildMovingShape(const glm::vec3& scale) const {
    if (vertices_.empty())
        return nullptr;
    return hull(vertices_, scale);
}

} // namespace sl
