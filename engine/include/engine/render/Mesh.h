#pragma once
// Triangle meshes on the CPU side: the built-in primitives and meshes read from data files. The renderer
// uploads a mesh the first time it draws it and keys its GPU copy by `id`.
//
// Winding: a triangle (a, b, c) faces the way cross(b − a, c − a) points (computed with the usual component
// formula). Seen from that side it is drawn clockwise on screen in our left-handed frame; the renderer treats
// clockwise triangles as front faces and culls the others.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace sl {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions; // metres, object space
    std::vector<glm::vec3> normals;   // unit length, one per position
    std::vector<glm::vec2> uvs;       // one per position
    std::vector<uint32_t> indices;    // three per triangle
    // Optional per-vertex data (empty or one per position).
    std::vector<glm::vec4> colors;    // RGBA 0 … 1, multiplies the material colour
    std::vector<glm::u16vec4> joints; // skinned meshes: indices into the skin's bones, up to four a vertex
    std::vector<glm::vec4> weights;   // skinned meshes: the four joints' weights, summing to 1
    std::vector<glm::mat4> inverseBind; // skinned meshes: per bone, mesh space → the bone's space at bind time
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    uint64_t id = 0; // unique per mesh made; set by finish()

    size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const { return !joints.empty() && joints.size() == positions.size() && weights.size() == positions.size(); }
    glm::vec3 boundsCentre() const { return 0.5f * (boundsMin + boundsMax); }
    float boundsRadius() const { return 0.5f * glm::length(boundsMax - boundsMin); }
    // Computes the bounds and gives the mesh its id; every builder calls it last.
    void finish();
};

// Built-in shapes. All are centred on the origin and fit a 1 m box unless said otherwise, so a transform's
// scale gives their size in metres. `segments` is the number of sides around a round shape.
namespace primitives {
MeshData box();                                   // 1 × 1 × 1, one flat face per side
MeshData plane();                                 // 1 × 1 in x-z, facing +y, at y = 0
MeshData quad();                                  // 1 × 1 in x-y, facing −z (towards a camera looking along +z)
MeshData cylinder(int segments = 12);             // radius 0.5, height 1 along y, capped
MeshData sphere(int segments = 12, int rings = 8);  // radius 0.5
MeshData capsule(int segments = 12, int rings = 6);  // radius 0.5, height 2 along y (ends included)
MeshData ramp();                                  // a wedge in the 1 m box: floor at y = −0.5, rising along +z
                                                  // from y = −0.5 at z = −0.5 to y = 0.5 at z = 0.5
MeshData ring(int segments = 24, int tubeSegments = 8, float tubeRadius = 0.1f); // torus in the x-y plane,
                                                  // centre line radius 0.5 − tubeRadius, opening along z
} // namespace primitives

// A mesh from data:
//   { "positions": [x, y, z, ...], "indices": [i, j, k, ...],
//     "normals": [x, y, z, ...] (optional: computed from the faces), "uvs": [u, v, ...] (optional: zeros),
//     "colors": [r, g, b, a, ...] (optional: vertex colours, 0 ... 1, multiplying the material colour) }
// Errors name the file and the field.
Result<MeshData> meshFromJson(const nlohmann::json& document, const std::string& fileName);

// Meshes by name, made once and shared: "box", "plane", "quad", "cylinder", "sphere", "capsule", "ramp", "ring",
// or an asset path ending in ".json" (read from the asset directory with meshFromJson).
class MeshLibrary {
public:
    static MeshLibrary& instance();

    Result<std::shared_ptr<const MeshData>> get(std::string_view name);
    // Adds or replaces a mesh made in code (tools, generated track pieces); returns the shared copy.
    std::shared_ptr<const MeshData> add(std::string name, MeshData mesh);
    // Drops every mesh whose name starts with `prefix` (a model's meshes: "models/NAME.glb#"); drawers that hold
    // one keep their copy. For programs that read many throwaway models (the model fuzz target).
    void forget(std::string_view prefix);
    // Where ".json" meshes are read from; the platform's asset directory when empty.
    void setAssetRoot(std::string dir) { assetRoot_ = std::move(dir); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const MeshData>>> meshes_;
    std::string assetRoot_;
};

} // namespace sl
