/*
 * Loads glTF binary models and converts them into the engine's mirrored frame as nodes, skins,
 * mesh parts and animation clips. load() answers from a cache or reads the file and passes its
 * bytes to fromMemory(), which checks the container, lets the glTF reader parse it and then has
 * GltfReader fill the asset. Nodes are read first, because meshes take their names and clips their
 * bones from the node paths built there. The first error ends the load with a message naming the
 * file and the place, and only a complete asset enters the cache.
 */
#include "engine/models/ModelAsset.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

// The glTF reader is header-only: its JSON is our nlohmann-json; images are not decoded here (models are
// coloured by material factors and vertex colours), so stb stays with the texture loader.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <tiny_gltf.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/platform/Paths.h"

namespace sl {

namespace {

// glTF's frame is right-handed with the model's right along −x; ours is left-handed with right along +x.
// Mirroring x maps one onto the other: points (x, y, z) → (−x, y, z), rotations (x, y, z, w) → (x, −y, −z, w),
// matrices M → S·M·S with S = diag(−1, 1, 1), and triangles change winding.
glm::vec3 mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// glm's constructor takes w first. Mirroring x reverses turns about y and z and leaves turns about
// x: a quarter turn about y, (0, 0.707, 0, 0.707) as x, y, z, w, becomes (0, −0.707, 0, 0.707).
glm::quat mirror(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// S is its own inverse, so mirrored matrices still multiply correctly: (S·A·S)·(S·B·S) =
// S·(A·B)·S. A translation (2, 3, 4) becomes (−2, 3, 4), while a pure scale is unchanged.
glm::mat4 mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return s * m * s;
}

// Built on first use. Entries are shared pointers that nothing here removes, so a loaded model
// stays in memory even when no scene uses it.
std::unordered_map<std::string, std::shared_ptr<const ModelAsset>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const ModelAsset>> c;
    return c;
}

// A glTF binary starts with a 12-byte header (the magic "glTF", the version, the total length) and a chunk
// header (length, type) for its JSON text; every number is a little-endian uint32.
constexpr size_t kGlbHeaderBytes = 12, kChunkHeaderBytes = 8;
// The chunk type is compared as a number: the bytes 4A 53 4F 4E ("JSON") read as little-endian
// give 0x4E4F534A.
constexpr uint32_t kGlbVersion = 2, kChunkJson = 0x4E4F534A; // "JSON"

// Free-form values ("extras", "extensions") may nest as deep as a file likes, and the glTF reader recurses
// once per level: nothing deeper than this reaches it. glTF's own structure nests six levels; exporters'
// extras a few.
constexpr int kMaxJsonDepth = 64;
// Nodes below nodes; the rider's skeleton is about a dozen deep.
constexpr int kMaxNodeDepth = 256;

// Putting the number together byte by byte works for any host byte order and alignment. The caller
// must make sure that `at + 3` lies inside the buffer.
uint32_t readU32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Checks the header and the JSON chunk of a glTF binary and parses that chunk with the asset JSON limits
// (nesting depth above all) before the glTF reader sees the bytes.
Result<void> checkGlb(const std::vector<unsigned char>& bytes, const std::string& name) {
    // The two headers take 20 bytes, so this check covers all the fixed reads below, the last of
    // which ends at byte 19.
    if (bytes.size() < kGlbHeaderBytes + kChunkHeaderBytes)
        return makeError(name + ": not a glTF binary: " + std::to_string(bytes.size()) +
                         " bytes are too few for its headers");
    if (std::memcmp(bytes.data(), "glTF", 4) != 0)
        return makeError(name + ": not a glTF binary (no \"glTF\" header)");
    if (const uint32_t version = readU32(bytes, 4); version != kGlbVersion)
        return makeError(name + ": glTF binary version " + std::to_string(version) +
                         "; only version 2 is read");
    // The stated length may be smaller than the buffer, so trailing bytes are accepted here. It
    // must still hold both headers, which the subtraction below relies on.
    if (const uint32_t length = readU32(bytes, 8);
        length > bytes.size() || length < kGlbHeaderBytes + kChunkHeaderBytes)
        return makeError(name + ": the header says the file has " + std::to_string(length) +
                         " bytes, it has " + std::to_string(bytes.size()));
    const uint32_t jsonBytes = readU32(bytes, 12);
    if (readU32(bytes, 16) != kChunkJson)
        return makeError(name + ": the first chunk is not the JSON chunk");
    // The difference cannot wrap below zero, as the length was found to be at least 20. A file of
    // 100 bytes leaves room for at most 80 bytes of JSON.
    if (jsonBytes > readU32(bytes, 8) - kGlbHeaderBytes - kChunkHeaderBytes)
        return makeError(name + ": the JSON chunk (" + std::to_string(jsonBytes) +
                         " bytes) runs past the end of the file");
    JsonLimits limits;
    limits.maxDepth = kMaxJsonDepth;
    const std::string_view json(
        reinterpret_cast<const char*>(bytes.data()) + kGlbHeaderBytes + kChunkHeaderBytes, jsonBytes);
    // Only success or failure matters here: the parsed document is dropped, and the glTF reader
    // parses the same text again from the bytes.
    if (auto doc = parseJsonDocument(json, name + " (JSON chunk)", limits); !doc)
        return Error{doc.error()};
    return {};
}

// Reports success without decoding anything, so a model that carries images still loads.
bool ignoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                 void*) {
    return true;
}

} // namespace

// Converts one parsed model into one asset. Both are held by reference and must outlive the
// reader. Each read step checks the indices it follows and returns an error at the first bad one;
// all vertex, index and key data comes in through floats().
struct GltfReader {
    const tinygltf::Model& g;
    ModelAsset& out;
    std::string file;

    Error fail(const std::string& where, const std::string& what) const {
        return Error{file + ": " + where + ": " + what};
    }

    // Reads accessor `index` as `comps` floats per element (normalised integers become 0 … 1).
    Result<std::vector<float>> floats(int index, int comps, const std::string& where) const {
        if (index < 0 || index >= static_cast<int>(g.accessors.size()))
            return fail(where, "accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        // The callers step through the result in groups of `comps`, so an accessor of another
        // shape is refused rather than reinterpreted.
        if (n != comps)
            return fail(where, "expected " + std::to_string(comps) + " components, the accessor has " +
                                   std::to_string(n));
        std::vector<float> values(a.count * static_cast<size_t>(comps), 0.0f);
        if (a.bufferView < 0)
            return values; // all zeros (sparse accessors are not used by our models)
        if (a.bufferView >= static_cast<int>(g.bufferViews.size()))
            return fail(where, "buffer view " + std::to_string(a.bufferView) + " does not exist");
        const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(g.buffers.size()))
            return fail(where, "the buffer view names no buffer");
        const std::vector<unsigned char>& data = g.buffers[static_cast<size_t>(v.buffer)].data;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (size <= 0)
            return fail(where, "unknown component type");
        // A stride of 0 means tightly packed elements: three floats then follow each other every
        // 12 bytes. Interleaved buffers give their own stride, such as 24 for position and normal
        // together.
        const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(size * comps);
        const size_t start = v.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
        // stride 16 need 2 · 16 + 12 = 44 bytes after `start`.
        if (a.count > 0 && start + (a.count - 1) * stride + static_cast<size_t>(size * comps) > data.size())
            return fail(where, "the accessor reaches past the end of its buffer");
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < comps; ++c) {
                const unsigned char* p = data.data() + start + i * stride + static_cast<size_t>(c * size);
                float f = 0.0f;
                switch (a.componentType) {
                // Copying the bytes instead of casting the pointer avoids an unaligned read, since
                // `p` points into a plain byte array.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = a.normalized ? *p / 255.0f : *p; break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    const auto b = static_cast<int8_t>(*p);
                    // The signed range has one more step below zero than above: −128 / 127 is
                    // about −1.008, so it is clamped to −1. The 16-bit case below does the same
                    // for −32768.
                    f = a.normalized ? std::max(b / 127.0f, -1.0f) : b;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    f = a.normalized ? s / 65535.0f : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, p, 2);
                    f = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t u;
                    std::memcpy(&u, p, 4);
                    f = static_cast<float>(u);
                    break;
                }
                default: return fail(where, "unsupported component type " + std::to_string(a.componentType));
                }
                values[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = f;
            }
        return values;
    }

    // Works in three passes: copy the transforms and link parents to children, pick the roots,
    // then build the paths from the roots down. Node numbers stay those of the file, so skins,
    // channels and meshes can use the file's indices directly.
    Result<void> readNodes() {
        const size_t n = g.nodes.size();
        // All nodes exist before the loop because a parent may name a child with a higher number,
        // whose parent field is then set ahead of its own turn.
        out.nodes_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const tinygltf::Node& src = g.nodes[i];
            ModelNode& node = out.nodes_[i];
            // An unnamed node gets its number as a name, so its path still has a part for it: node
            // 7 becomes "node7".
            node.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
            // A node gives either a matrix or separate parts. The matrix is column-major, as glm
            // stores it, and is mirrored before it is split; skew and perspective are discarded,
            // so a sheared node keeps only translation, rotation and scale.
            if (src.matrix.size() == 16) {
                glm::mat4 m;
                for (int k = 0; k < 16; ++k)
                    glm::value_ptr(m)[k] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
                glm::vec3 skew;
                glm::vec4 persp;
                glm::decompose(mirror(m), node.scale, node.rotation, node.translation, skew, persp);
            } else {
                if (src.translation.size() == 3)
                    node.translation = mirror(glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
                // glTF stores x, y, z, w while glm's constructor wants w first, hence index 3
                // before 0, 1 and 2.
                if (src.rotation.size() == 4)
                    node.rotation = glm::normalize(mirror(glm::quat(static_cast<float>(src.rotation[3]),
                                                                    static_cast<float>(src.rotation[0]),
                                                                    static_cast<float>(src.rotation[1]),
                                                                    static_cast<float>(src.rotation[2]))));
                // The scale is not mirrored: changing the sign of x twice, once on each side,
                // leaves a diagonal matrix as it was.
                if (src.scale.size() == 3)
                    node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            for (int c : src.children) {
                // A parent already set means that another node, or this one earlier in its list,
                // has claimed the child. Refusing that gives each node at most one parent, which
                // the path pass below relies on to end.
                if (c < 0 || c >= static_cast<int>(n) || out.nodes_[static_cast<size_t>(c)].parent >= 0 ||
                    c == static_cast<int>(i))
                    return fail("node '" + node.name + "'", "child " + std::to_string(c) +
                                                                  " is missing or has two parents");
                out.nodes_[static_cast<size_t>(c)].parent = static_cast<int>(i);
                node.children.push_back(c);
            }
            // A negative number means no skin and passes through. Only the upper bound is checked
            // here, so that readMeshes can index the skins once it knows that `node.skin` is not
            // negative.
            if (src.skin >= static_cast<int>(g.skins.size()))
                return fail("node '" + node.name + "'", "skin " + std::to_string(src.skin) + " does not exist");
            node.skin = src.skin;
        }
        // Roots: the default scene's nodes, or every node without a parent.
        const int sceneIndex = g.defaultScene >= 0 ? g.defaultScene : 0;
        // Without a default scene the first one is used. A listed node that has a parent is passed
        // over, as it is reached through that parent instead.
        if (sceneIndex < static_cast<int>(g.scenes.size())) {
            for (int r : g.scenes[static_cast<size_t>(sceneIndex)].nodes)
                if (r >= 0 && r < static_cast<int>(n) && out.nodes_[static_cast<size_t>(r)].parent < 0)
                    out.roots_.push_back(r);
        } else {
            for (size_t i = 0; i < n; ++i)
                if (out.nodes_[i].parent < 0)
                    out.roots_.push_back(static_cast<int>(i));
        }
        // Paths, breadth first from the roots (cycles cannot arise: every node has one parent and roots none).
        // A path holds every name above its node, so a chain of n nodes would take n² / 2 names: the depth is
        // capped.
        std::vector<int> queue = out.roots_;
        std::vector<int> depth(n, 0);
        // The queue grows while it is walked, so it is indexed rather than iterated: push_back
        // could invalidate iterators. Nodes that no root reaches are never visited and get no
        // path.
        for (size_t q = 0; q < queue.size(); ++q) {
            ModelNode& node = out.nodes_[static_cast<size_t>(queue[q])];
            if (node.parent >= 0)
                depth[static_cast<size_t>(queue[q])] = depth[static_cast<size_t>(node.parent)] + 1;
            if (depth[static_cast<size_t>(queue[q])] > kMaxNodeDepth)
                return fail("node '" + node.name + "'",
                            "the node hierarchy is deeper than " + std::to_string(kMaxNodeDepth) + " levels");
            // Breadth-first order means the parent's path is already complete here: root "a" with
            // child "b" and grandchild "c" gives "a", "a/b" and "a/b/c". Clip channels and
            // findNode() use these strings.
            node.path = node.parent < 0 ? node.name : out.nodes_[static_cast<size_t>(node.parent)].path + "/" + node.name;
            for (int c : node.children)
                queue.push_back(c);
        }
        return {};
    }

    // A primitive without a material has index −1 and gets the default one, as does an index past
    // the end.
    Material material(int index) const {
        Material m;
        if (index < 0 || index >= static_cast<int>(g.materials.size()))
            return m;
        const tinygltf::Material& src = g.materials[static_cast<size_t>(index)];
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            m.color = glm::vec4(f[0], f[1], f[2], f[3]);
        if (src.emissiveFactor.size() == 3)
            m.emissive = glm::vec3(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2]);
        // Only "BLEND" makes a material transparent; any other mode, "MASK" included, is drawn as
        // opaque.
        m.transparent = src.alphaMode == "BLEND";
        return m;
    }

    // A node's primitives that differ only by a plain colour (opaque, untextured, not glowing, not skinned) become
    // one mesh with the colours baked into its vertex colours: one draw instead of one per material. The merged
    // part's material is white, so a tint set on it (a wheel's drive and brake colours) still shows.
    void mergePlainPrimitives(const ModelNode& node, std::vector<std::pair<MeshData, Material>>& prims) const {
        if (prims.size() < 2)
            return;
        // It is all or nothing: a single skinned, blended, glowing or textured primitive leaves
        // every primitive of the node separate.
        for (const auto& [mesh, mat] : prims)
            if (mesh.skinned() || mat.blended() || mat.emissive != glm::vec3(0.0f) || !mat.texture.empty())
                return;
        MeshData merged;
        // The merged mesh takes the node's plain name, without the "#0", "#1" suffixes its
        // primitives had.
        merged.name = out.name_ + "#" + node.path;
        for (auto& [mesh, mat] : prims) {
            // Indices count from the start of their own primitive, so each is moved up by the
            // vertices already merged: after a first primitive of 24 vertices, index 5 of the
            // second becomes 29.
            const uint32_t base = static_cast<uint32_t>(merged.positions.size());
            for (size_t i = 0; i < mesh.positions.size(); ++i) {
                merged.positions.push_back(mesh.positions[i]);
                // One primitive may have normals, texture coordinates or colours where another has
                // none. Filling the gaps with defaults keeps every array as long as the positions,
                // so one index fits them all.
                merged.normals.push_back(i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0));
                merged.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f));
                merged.colors.push_back((i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)) * mat.color);
            }
            for (uint32_t idx : mesh.indices)
                merged.indices.push_back(base + idx);
        }
        prims.clear();
        // The default material replaces the originals, whose colours are now in the vertices;
        // keeping one of them would apply its colour twice.
        prims.emplace_back(std::move(merged), Material{});
    }

    // Goes through the nodes, not the meshes: a mesh used by two nodes is converted for each of
    // them, under a name built from each node's path. Needs readNodes() to have run, for the paths
    // and the checked skin numbers.
    Result<void> readMeshes() {
        for (size_t ni = 0; ni < g.nodes.size(); ++ni) {
            const int meshIndex = g.nodes[ni].mesh;
            if (meshIndex < 0)
                continue;
            ModelNode& node = out.nodes_[ni];
            if (meshIndex >= static_cast<int>(g.meshes.size()))
                return fail("node '" + node.name + "'", "mesh " + std::to_string(meshIndex) + " does not exist");
            const tinygltf::Mesh& gm = g.meshes[static_cast<size_t>(meshIndex)];
            std::vector<std::pair<MeshData, Material>> prims;
            for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
                const tinygltf::Primitive& prim = gm.primitives[pi];
                const std::string where = "mesh '" + gm.name + "', primitive " + std::to_string(pi);
                // A mode of −1 means that none was set, which counts as triangles. Triangle strips
                // and fans are left out too, since the code below takes the indices in separate
                // groups of three.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
                    continue; // lines and points are not drawn
                // Gives −1 for an absent attribute, so the callers can tell an optional one that
                // is missing from one that is broken.
                auto attr = [&](const char* key) {
                    auto it = prim.attributes.find(key);
                    return it == prim.attributes.end() ? -1 : it->second;
                };
                if (attr("POSITION") < 0)
                    return fail(where, "has no POSITION attribute");
                MeshData mesh;
                // The primitive's number is added only when the mesh has several, so that parts of
                // one node do not share a name.
                mesh.name = out.name_ + "#" + node.path + (gm.primitives.size() > 1 ? "#" + std::to_string(pi) : "");
                auto pos = floats(attr("POSITION"), 3, where + ", POSITION");
                if (!pos)
                    return Error{pos.error()};
                // `n` is the vertex count that every other attribute has to match.
                const size_t n = pos->size() / 3;
                for (size_t i = 0; i < n; ++i)
                    mesh.positions.push_back(mirror(glm::vec3((*pos)[3 * i], (*pos)[3 * i + 1], (*pos)[3 * i + 2])));
                if (attr("NORMAL") >= 0) {
                    auto nr = floats(attr("NORMAL"), 3, where + ", NORMAL");
                    if (!nr)
                        return Error{nr.error()};
                    if (nr->size() != pos->size())
                        return fail(where, "NORMAL and POSITION differ in count");
                    for (size_t i = 0; i < n; ++i) {
                        glm::vec3 v = mirror(glm::vec3((*nr)[3 * i], (*nr)[3 * i + 1], (*nr)[3 * i + 2]));
                        // Normalising a zero vector would divide by zero and spread NaN into the
                        // lighting, so such a normal becomes straight up.
                        mesh.normals.push_back(glm::dot(v, v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0));
                    }
                }
                if (attr("TEXCOORD_0") >= 0) {
                    auto uv = floats(attr("TEXCOORD_0"), 2, where + ", TEXCOORD_0");
                    if (!uv)
                        return Error{uv.error()};
                    if (uv->size() / 2 != n)
                        return fail(where, "TEXCOORD_0 and POSITION differ in count");
                    for (size_t i = 0; i < n; ++i)
                        mesh.uvs.emplace_back((*uv)[2 * i], (*uv)[2 * i + 1]);
                }
                if (attr("COLOR_0") >= 0) {
                    const auto& acc = g.accessors[static_cast<size_t>(attr("COLOR_0"))];
                    const int comps = acc.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
                    auto col = floats(attr("COLOR_0"), comps, where + ", COLOR_0");
                    if (!col)
                        return Error{col.error()};
                    if (col->size() / static_cast<size_t>(comps) != n)
                        return fail(where, "COLOR_0 and POSITION differ in count");
                    for (size_t i = 0; i < n; ++i) {
                        const float* c = col->data() + i * static_cast<size_t>(comps);
                        // Colours without alpha count as fully opaque.
                        mesh.colors.emplace_back(c[0], c[1], c[2], comps == 4 ? c[3] : 1.0f);
                    }
                }
                // Either attribute alone leads in here; the missing one then has index −1, which
                // floats() refuses, so half a skinning setup is an error and not silently ignored.
                if (attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0) {
                    if (node.skin < 0)
                        return fail(where, "has joints and weights but its node '" + node.name + "' has no skin");
                    auto jn = floats(attr("JOINTS_0"), 4, where + ", JOINTS_0");
                    if (!jn)
                        return Error{jn.error()};
                    auto wt = floats(attr("WEIGHTS_0"), 4, where + ", WEIGHTS_0");
                    if (!wt)
                        return Error{wt.error()};
                    if (jn->size() / 4 != n || wt->size() / 4 != n)
                        return fail(where, "JOINTS_0, WEIGHTS_0 and POSITION differ in count");
                    const size_t jointCount = g.skins[static_cast<size_t>(node.skin)].joints.size();
                    for (size_t i = 0; i < n; ++i) {
                        glm::u16vec4 j;
                        glm::vec4 w((*wt)[4 * i], (*wt)[4 * i + 1], (*wt)[4 * i + 2], (*wt)[4 * i + 3]);
                        for (int k = 0; k < 4; ++k) {
                            const float jf = (*jn)[4 * i + static_cast<size_t>(k)];
                            // The range is tested on the float, before the cast, because
                            // converting an out-of-range float to an integer is undefined. A skin
                            // with 20 joints accepts 0 to 19.
                            if (!(jf >= 0.0f && jf < static_cast<float>(jointCount))) { // NaN fails too
                                std::ostringstream joint;
                                joint << jf;
                                return fail(where, "vertex " + std::to_string(i) + " names joint " + joint.str() +
                                                       " of a skin with " + std::to_string(jointCount));
                            }
                            j[k] = static_cast<uint16_t>(jf);
                        }
                        const float sum = w.x + w.y + w.z + w.w;
                        // Weights are scaled to add up to 1, or the vertex would shrink towards
                        // the origin or grow: (0.5, 0.3, 0, 0) becomes (0.625, 0.375, 0, 0). With
                        // no usable sum the first joint takes the whole weight.
                        w = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
                        mesh.joints.push_back(j);
                        mesh.weights.push_back(w);
                    }
                }
                if (prim.indices >= 0) {
                    auto idx = floats(prim.indices, 1, where + ", indices");
                    if (!idx)
                        return Error{idx.error()};
                    for (float f : *idx) {
                        // The normal calculation and the merging use these numbers without another
                        // check, so a bad one has to stop here.
                        if (!(f >= 0.0f && f < static_cast<float>(n))) // NaN fails too
                            return fail(where, "an index is not a vertex number below " + std::to_string(n));
                        mesh.indices.push_back(static_cast<uint32_t>(f));
                    }
                } else {
                    // Without an index list the vertices are taken in order, each three forming a
                    // triangle. Writing the indices out lets the code below handle both kinds
                    // alike.
                    for (size_t i = 0; i < n; ++i)
                        mesh.indices.push_back(static_cast<uint32_t>(i));
                }
                if (mesh.indices.size() % 3 != 0)
                    return fail(where, "the triangle list's length is not a multiple of three");
                // (0, 1, 2) becomes (0, 2, 1). This has to come before the normals are computed,
                // as their direction follows from the winding.
                for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
                    std::swap(mesh.indices[t + 1], mesh.indices[t + 2]); // mirrored: keep the outside facing out
                if (mesh.normals.empty()) {
                    mesh.normals.assign(n, glm::vec3(0.0f));
                    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                        const glm::vec3& a = mesh.positions[mesh.indices[t]];
                        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
                        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
                        // The cross product is left unnormalised: its length is twice the
                        // triangle's area, so large triangles weigh more in the normal of a shared
                        // vertex.
                        const glm::vec3 fn = glm::cross(b - a, c - a);
                        for (int k = 0; k < 3; ++k)
                            mesh.normals[mesh.indices[t + static_cast<size_t>(k)]] += fn;
                    }
                    // A vertex that belongs to no triangle, or only to ones without area, still
                    // has a zero sum and gets the upward normal.
                    for (auto& v : mesh.normals)
                        v = glm::dot(v, v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
                }
                if (node.skin >= 0 && !mesh.joints.empty()) {
                    const tinygltf::Skin& skin = g.skins[static_cast<size_t>(node.skin)];
                    // One matrix per joint, in the skin's joint order, which is what the vertices'
                    // joint numbers refer to. They stay identity when the file gives none.
                    mesh.inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
                    if (skin.inverseBindMatrices >= 0) {
                        auto ib = floats(skin.inverseBindMatrices, 16, "skin '" + skin.name + "', inverse bind matrices");
                        if (!ib)
                            return Error{ib.error()};
                        if (ib->size() / 16 != skin.joints.size())
                            return fail("skin '" + skin.name + "'", "inverse bind matrices and joints differ in count");
                        for (size_t k = 0; k < skin.joints.size(); ++k) {
                            glm::mat4 m;
                            std::memcpy(glm::value_ptr(m), ib->data() + 16 * k, sizeof(m));
                            // Mirrored in the same way as the nodes, so that in joint · inverse
                            // bind the two inner S cancel and the product is the mirrored
                            // original.
                            mesh.inverseBind[k] = mirror(m);
                        }
                    }
                }
                prims.emplace_back(std::move(mesh), material(prim.material));
            }
            // Merging comes before registration, so the mesh library receives only the meshes that
            // will be drawn.
            mergePlainPrimitives(node, prims);
            for (auto& [mesh, mat] : prims) {
                mesh.finish();
                ModelPart part;
                part.meshName = mesh.name;
                part.material = mat;
                // The name is passed from `part` because the mesh itself is moved away in the same
                // call.
                part.mesh = MeshLibrary::instance().add(part.meshName, std::move(mesh));
                // Nodes refer to parts by index. The size before the push_back is the index the
                // new part will have.
                node.parts.push_back(static_cast<int>(out.parts_.size()));
                out.parts_.push_back(std::move(part));
            }
        }
        return {};
    }

    // Keeps the joints in the file's order: the joint numbers in the vertices and the inverse bind
    // matrices are positions in this list, not node numbers.
    Result<void> readSkins() {
        for (const tinygltf::Skin& s : g.skins) {
            ModelSkin skin;
            for (int j : s.joints) {
                if (j < 0 || j >= static_cast<int>(g.nodes.size()))
                    return fail("skin '" + s.name + "'", "joint " + std::to_string(j) + " names no node");
                skin.joints.push_back(j);
            }
            out.skins_.push_back(std::move(skin));
        }
        return {};
    }

    // Turns each animation into a clip with one channel per animated property of a node. Needs the
    // paths from readNodes(), as channels name their bones by path.
    Result<void> readClips() {
        for (const tinygltf::Animation& a : g.animations) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = a.name;
            const std::string where = "animation '" + a.name + "'";
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(out.nodes_.size()))
                    return fail(where, "a channel targets no node");
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                    return fail(where, "a channel names a missing sampler");
                ClipChannel c;
                // A path instead of a node number ties the channel to the bone's place in the
                // hierarchy, not to this file's numbering.
                c.bone = out.nodes_[static_cast<size_t>(ch.target_node)].path;
                int comps = 3;
                if (ch.target_path == "translation")
                    c.property = ClipChannel::Property::Translation;
                else if (ch.target_path == "rotation") {
                    c.property = ClipChannel::Property::Rotation;
                    comps = 4;
                } else if (ch.target_path == "scale")
                    c.property = ClipChannel::Property::Scale;
                else
                    continue; // morph weights: not used
                const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
                // Everything but "STEP" is played as linear. Cubic splines therefore keep their
                // key values but lose their tangents.
                c.interpolation = s.interpolation == "STEP" ? ClipChannel::Interpolation::Step
                                                            : ClipChannel::Interpolation::Linear;
                auto times = floats(s.input, 1, where + ", key times");
                if (!times)
                    return Error{times.error()};
                auto values = floats(s.output, comps, where + ", key values");
                if (!values)
                    return Error{values.error()};
                const size_t keys = times->size();
                // Cubic splines store in-tangent, value, out-tangent per key: the value is the middle one.
                const bool cubic = s.interpolation == "CUBICSPLINE";
                // 10 keys need 10 values, or 30 in a cubic spline.
                if (values->size() / static_cast<size_t>(comps) != keys * (cubic ? 3 : 1))
                    return fail(where, "key times and values differ in count");
                for (size_t k = 0; k < keys; ++k) {
                    // This test comes before the order check because a NaN compares false with
                    // everything and would pass there. Equal neighbouring times are allowed.
                    if (!std::isfinite((*times)[k]))
                        return fail(where, "key time " + std::to_string(k) + " is not a finite number");
                    if (k > 0 && (*times)[k] < (*times)[k - 1])
                        return fail(where, "key times go backwards");
                    // In a cubic rotation, key 2 has its value at element 3 · 2 + 1 = 7, which
                    // starts at float 28.
                    const float* v = values->data() + (cubic ? 3 * k + 1 : k) * static_cast<size_t>(comps);
                    glm::vec4 value(v[0], v[1], v[2], comps == 4 ? v[3] : 0.0f);
                    // One test covers all four numbers: a NaN or an infinity in any of them makes
                    // the sum non-finite, and opposite infinities add up to NaN.
                    if (!std::isfinite(value.x + value.y + value.z + value.w))
                        return fail(where, "key value " + std::to_string(k) + " is not a finite number");
                    // The same mirroring as for the nodes' own transforms; without it an animated
                    // bone would jump to the other side as soon as a clip played. Scale needs no
                    // change.
                    if (c.property == ClipChannel::Property::Translation)
                        value.x = -value.x;
                    else if (c.property == ClipChannel::Property::Rotation) {
                        value.y = -value.y;
                        value.z = -value.z;
                    }
                    c.times.push_back((*times)[k]);
                    c.values.push_back(value);
                }
                clip->channels.push_back(std::move(c));
            }
            clip->finish();
            out.clips_.push_back(std::move(clip));
        }
        return {};
    }
};

Result<std::shared_ptr<const ModelAsset>> ModelAsset::fromMemory(const std::vector<unsigned char>& bytes,
                                                                 const std::string& name) {
    if (auto checked = checkGlb(bytes, name); !checked)
        return Error{checked.error()};
    tinygltf::TinyGLTF reader;
    // Must be set before loading: the reader is built without its own image decoder and calls this
    // function for embedded images.
    reader.SetImageLoader(ignoreImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    bool ok = false;
    // The reader reports bad input by its return value; anything it throws stops here as well.
    try {
        ok = reader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        // `ok` is still false after a throw, so the exception's text goes out through the same
        // error as an ordinary failure.
        err = e.what();
    }
    if (!ok)
        return makeError(name + ": not a readable glTF binary: " + (err.empty() ? "unknown error" : err));
    // Warnings go to the log and do not stop the load.
    if (!warn.empty())
        SL_LOG_WARN("models", name << ": " << warn);
    auto asset = std::make_shared<ModelAsset>();
    asset->name_ = name;
    // The name leads every error message and, through the asset, every mesh name.
    GltfReader r{g, *asset, name};
    if (auto s = r.readNodes(); !s)
        return Error{s.error()};
    if (auto s = r.readSkins(); !s)
        return Error{s.error()};
    if (auto s = r.readMeshes(); !s)
        return Error{s.error()};
    if (auto s = r.readClips(); !s)
        return Error{s.error()};
    return std::shared_ptr<const ModelAsset>(std::move(asset));
}

Result<std::shared_ptr<const ModelAsset>> ModelAsset::load(const std::string& assetPath) {
    // Main thread only: the cache needs no lock.
    if (auto it = cache().find(assetPath); it != cache().end())
        return it->second;
    // The length test runs first, so the subtraction in substr cannot wrap and a bare ".glb" is
    // refused. The comparison is case-sensitive.
    if (assetPath.size() < 5 || assetPath.substr(assetPath.size() - 4) != ".glb")
        return makeError(assetPath + ": a model is a glTF binary file ending in .glb");
    const std::string full = assetDirectory() + "/" + assetPath;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return makeError(assetPath + ": cannot open the file (looked in " + full + ")");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto asset = fromMemory(bytes, assetPath);
    // Only successes are stored, so a path that failed is read again on the next call. The key is
    // the path exactly as given.
    if (asset)
        cache()[assetPath] = *asset;
    return asset;
}

// The first clip of that name wins. The pointer belongs to the asset and is valid only while the
// asset lives; nullptr means there is no such clip.
const AnimationClip* ModelAsset::findClip(const std::string& clipName) const {
    for (const auto& c : clips_)
        if (c->name == clipName)
            return c.get();
    return nullptr;
}

// Needs the full path from the root, such as "a/b/c" and not just "c". The result is an index into
// the asset's nodes, and the search is linear.
int ModelAsset::findNode(const std::string& path) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].path == path)
            return static_cast<int>(i);
    return -1;
}

} // namespace sl
