// The built-in shapes. Each is written as vertices with their normals; triangles are turned to face along
// their vertices' normals by MeshBuilder, so the winding rule of Mesh.h holds without care at every call.
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace sl {

namespace {

// Starts at 1, so finish() does not hand out 0; the atomic increment keeps ids distinct even when
// meshes are built on several threads.
std::atomic<uint64_t> nextMeshId{1};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // Normalises `n`, so callers must pass a normal of non-zero length. The returned index is what
    // triangle() and quad() take.
    uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(glm::normalize(n));
        mesh_.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }
    // Adds the triangle facing the side its vertex normals point to.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& P = mesh_.positions;
        // The sign of the dot product tells which side the corners wind towards. For plane(), b −
        // a = (1,0,0) and c − a = (1,0,1) give facing (0,−1,0) against wanted (0,3,0); the dot is
        // −3, so b and c swap and the face turns up. A triangle without area gives 0 and keeps its
        // order.
        const glm::vec3 facing = glm::cross(P[b] - P[a], P[c] - P[a]);
        const glm::vec3 wanted = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        if (glm::dot(facing, wanted) < 0.0f)
            std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { // a-b-c-d around the edge
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat four-cornered face with one normal.
    void flatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                  const glm::vec3& n) {
        // C++ leaves the order of these four vertex() calls open, so positions may be stored in a
        // different order per compiler; the returned indices still reach the right corners.
        quad(vertex(a, n, {0, 0}), vertex(b, n, {1, 0}), vertex(c, n, {1, 1}), vertex(d, n, {0, 1}));
    }
    // Must be the last call on a builder: finish() sets the bounds and id from the complete
    // positions, then the mesh is moved out.
    MeshData take() {
        mesh_.finish();
        return std::move(mesh_);
    }

private:
    MeshData mesh_;
};

constexpr float kTwoPi = glm::two_pi<float>();

// A ring of vertices of a surface of revolution about y: radius r at height y with normal (nr·dir, ny).
void revolvedRow(MeshBuilder& b, int segments, float r, float y, float nr, float ny, float v,
                 std::vector<uint32_t>& row) {
    row.clear();
    // The row holds segments + 1 vertices: first and last share a position, but u is 0 at one and
    // 1 at the other, so the texture closes without running backwards. `segments` must be at least
    // 1.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        glm::vec3 n = dir * nr + glm::vec3(0, ny, 0);
        // Covers nr and ny both near zero, where normalising would give NaN. Sphere poles do not
        // come here, since ny is ±1 there.
        if (glm::dot(n, n) < 1e-12f)
            n = glm::vec3(0, ny >= 0 ? 1.0f : -1.0f, 0);
        row.push_back(b.vertex(dir * r + glm::vec3(0, y, 0), n, {static_cast<float>(i) / segments, v}));
    }
}

// Joins two rows of equal length; `upper` is indexed by the size of `lower`. Writing i + 1 < size
// keeps an empty row from wrapping the unsigned count. Where one row has shrunk to a pole, one
// triangle of each quad has next to no area.
void stitch(MeshBuilder& b, const std::vector<uint32_t>& lower, const std::vector<uint32_t>& upper) {
    for (size_t i = 0; i + 1 < lower.size(); ++i)
        b.quad(lower[i], lower[i + 1], upper[i + 1], upper[i]);
}

// Makes its own rim vertices instead of sharing the wall's, because the cap's normals point along
// y and the edge has to stay hard. The same loop serves top and bottom, as triangle() turns the
// winding to match ny.
void cap(MeshBuilder& b, int segments, float r, float y, float ny) {
    const uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        rim.push_back(b.vertex({std::sin(a) * r, y, std::cos(a) * r}, {0, ny, 0},
                               {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
    }
    for (int i = 0; i < segments; ++i)
        b.triangle(centre, rim[i], rim[i + 1]);
}

} // namespace

// An empty mesh keeps its bounds but still gets an id. Each call draws a fresh id, so the
// renderer, which caches GPU buffers by id, uploads the mesh anew.
void MeshData::finish() {
    if (!positions.empty()) {
        boundsMin = boundsMax = positions[0];
        for (const auto& p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
    id = nextMeshId.fetch_add(1);
}

namespace primitives {

// Has 24 vertices rather than 8, since the three faces meeting at a corner need different normals.
MeshData box() {
    MeshBuilder b("box");
    const float h = 0.5f;
    // Each face: four corners around it, and its outward normal.
    b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    b.flatQuad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.flatQuad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.flatQuad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.flatQuad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.flatQuad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return b.take();
}

MeshData plane() {
    MeshBuilder b("plane");
    const float h = 0.5f;
    b.flatQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    return b.take();
}

MeshData quad() {
    MeshBuilder b("quad");
    const float h = 0.5f;
    b.flatQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
    return b.take();
}

// With 16 segments the wall takes 2 × 17 vertices and the caps 2 × 18, 70 in all, for 64
// triangles.
MeshData cylinder(int segments) {
    MeshBuilder b("cylinder");
    std::vector<uint32_t> lower, upper;
    revolvedRow(b, segments, 0.5f, -0.5f, 1.0f, 0.0f, 0.0f, lower);
    revolvedRow(b, segments, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, upper);
    stitch(b, lower, upper);
    cap(b, segments, 0.5f, 0.5f, 1.0f);
    cap(b, segments, 0.5f, -0.5f, -1.0f);
    return b.take();
}

namespace {
// Rows of a sphere of radius r from latitude lat0 to lat1 (radians, −π/2 … π/2), shifted up by `yOffset`.
void sphereBand(MeshBuilder& b, int segments, int rings, float r, float lat0, float lat1, float yOffset,
                float v0, float v1, std::vector<uint32_t>& lastRow) {
    std::vector<uint32_t> row, prev;
    // Rings count the bands, so rings + 1 rows are made; `rings` must be at least 1 for the
    // division below.
    for (int j = 0; j <= rings; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rings);
        const float lat = lat0 + (lat1 - lat0) * t;
        revolvedRow(b, segments, r * std::cos(lat), yOffset + r * std::sin(lat), std::cos(lat), std::sin(lat),
                    v0 + (v1 - v0) * t, row);
        if (j > 0)
            stitch(b, prev, row);
        // After the swap `prev` holds the finished row and the older storage is reused, as
        // revolvedRow() clears it first.
        prev.swap(row);
    }
    lastRow = prev;
}
} // namespace

MeshData sphere(int segments, int rings) {
    MeshBuilder b("sphere");
    std::vector<uint32_t> last;
    sphereBand(b, segments, rings, 0.5f, -glm::half_pi<float>(), glm::half_pi<float>(), 0.0f, 0.0f, 1.0f, last);
    return b.take();
}

// Spans y from −1 to 1: half of the straight part plus the radius on either side. `rings` is
// shared by both domes with integer division, so it must be at least 2, and 5 gives two bands per
// dome.
MeshData capsule(int segments, int rings) {
    MeshBuilder b("capsule");
    const float r = 0.5f, half = 0.5f; // half the length of the straight part
    std::vector<uint32_t> bottomTop, lower, upper, last;
    sphereBand(b, segments, rings / 2, r, -glm::half_pi<float>(), 0.0f, -half, 0.0f, 0.25f, bottomTop);
    revolvedRow(b, segments, r, -half, 1.0f, 0.0f, 0.25f, lower);
    revolvedRow(b, segments, r, half, 1.0f, 0.0f, 0.75f, upper);
    stitch(b, lower, upper);
    sphereBand(b, segments, rings / 2, r, 0.0f, glm::half_pi<float>(), half, 0.75f, 1.0f, last);
    return b.take();
}

MeshData ramp() {
    MeshBuilder b("ramp");
    const float h = 0.5f;
    // Floor, back wall (at z = +0.5), the slope, and two triangular sides.
    b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.flatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    // The slope rises along (0,1,1), and (0,1,−1) is perpendicular to it, pointing up and towards
    // the low edge.
    const glm::vec3 slopeNormal = glm::normalize(glm::vec3(0, 1, -1));
    b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slopeNormal);
    for (float x : {-h, h}) {
        const glm::vec3 n(x < 0 ? -1.0f : 1.0f, 0, 0);
        b.triangle(b.vertex({x, -h, -h}, n, {0, 0}), b.vertex({x, -h, h}, n, {1, 0}), b.vertex({x, h, h}, n, {1, 1}));
    }
    return b.take();
}

MeshData ring(int segments, int tubeSegments, float tubeRadius) {
    MeshBuilder b("ring");
    // Keeps the outer radius at 0.5 whatever the tube: a tubeRadius of 0.1 puts the tube's centre
    // line at 0.4 and the hole's edge at 0.3.
    const float major = 0.5f - tubeRadius;
    std::vector<std::vector<uint32_t>> rows(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 radial(std::cos(a), std::sin(a), 0.0f);
        for (int k = 0; k <= tubeSegments; ++k) {
            const float t = kTwoPi * static_cast<float>(k) / static_cast<float>(tubeSegments);
            const glm::vec3 n = radial * std::cos(t) + glm::vec3(0, 0, std::sin(t));
            rows[i].push_back(b.vertex(radial * major + n * tubeRadius, n,
                                       {static_cast<float>(i) / segments, static_cast<float>(k) / tubeSegments}));
        }
    }
    for (int i = 0; i < segments; ++i)
        stitch(b, rows[i], rows[i + 1]);
    return b.take();
}

} // namespace primitives
} // namespace sl
