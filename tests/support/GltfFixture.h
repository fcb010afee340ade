/*
 * Builds a small model in memory with tinygltf and returns it as the bytes of a binary glTF file,
 * so tests need no asset on disk. The builder packs vertices, indices, matrices and animation keys
 * into one buffer and returns an index for each accessor or node it adds. chainModel() wires those
 * indices into meshes, a skin and a clip, then serialises the model as its last step. Since glTF
 * links its parts by index, the order in which nodes, meshes and samplers are added must match the
 * numbers used to refer to them.
 */
#pragma once
// A tiny glTF binary written in code: a three-bone chain "root/Hips/Spine/Chest" with a skinned triangle
// ("root/Body"), a coloured triangle ("Box") and a clip "bend" (the spine turns 90 degrees about glTF's z in 1 s,
// the hips move 1 m along glTF's x in 2 s). Values are given in glTF's own frame.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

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
#endif
#include <tiny_gltf.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fixture {

struct GltfBuilder {
    tinygltf::Model m;
    GltfBuilder() {
        // accessor() writes to buffer 0 without checking, so the buffer must exist from the start.
        m.buffers.emplace_back();
        m.asset.version = "2.0";
    }
    // Appends floats (or other 4-byte values) and returns an accessor.
    template <class T> int accessor(const std::vector<T>& values, int componentType, int type, int count,
                                    bool normalized = false) {
        auto& data = m.buffers[0].data;
        // Pads to a multiple of four before the offset is taken, because glTF wants accessor data
        // aligned to its component size. After a 6-byte block the next one starts at 8.
        while (data.size() % 4)
            data.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = data.size();
        v.byteLength = values.size() * sizeof(T);
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        data.insert(data.end(), bytes, bytes + v.byteLength);
        m.bufferViews.push_back(v);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
        a.componentType = componentType;
        a.type = type;
        a.count = static_cast<size_t>(count);
        a.normalized = normalized;
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    }
    // per is the number of floats in one element and must agree with type: 9 floats with VEC3 and
    // 3 make a count of 3.
    int floats(const std::vector<float>& v, int type, int per) {
        return accessor(v, TINYGLTF_COMPONENT_TYPE_FLOAT, type, static_cast<int>(v.size()) / per);
    }
    int node(const std::string& name, std::vector<double> t = {}, std::vector<int> children = {}) {
        tinygltf::Node n;
        n.name = name;
        n.translation = std::move(t);
        n.children = std::move(children);
        m.nodes.push_back(n);
        return static_cast<int>(m.nodes.size()) - 1;
    }
    std::vector<unsigned char> bytes() {
        tinygltf::TinyGLTF w;
        std::ostringstream out;
        w.WriteGltfSceneToStream(&m, out, false, true);
        const std::string s = out.str();
        return std::vector<unsigned char>(s.begin(), s.end());
    }
};

inline std::vector<unsigned char> chainModel() {
    GltfBuilder b;
    // Nodes: 0 root, 1 Hips, 2 Spine, 3 Chest, 4 Body (skinned), 5 Box.
    b.node("root", {}, {1, 4});
    // Translations are relative to the parent, so the joints rest at heights 1.0 (Hips), 1.5
    // (Spine) and 2.0 (Chest). The child numbers may point at nodes that are added further down.
    b.node("Hips", {0, 1, 0}, {2});
    b.node("Spine", {0, 0.5, 0}, {3});
    b.node("Chest", {0, 0.5, 0});
    b.node("Body");
    b.node("Box", {1, 0, 0});
    tinygltf::Scene scene;
    scene.nodes = {0, 5};
    b.m.scenes.push_back(scene);
    b.m.defaultScene = 0;

    tinygltf::Material red;
    red.pbrMetallicRoughness.baseColorFactor = {1, 0, 0, 1};
    b.m.materials.push_back(red);

    // Skinned triangle: one vertex on each joint (glTF frame, counter-clockwise seen from +z).
    tinygltf::Primitive skinned;
    skinned.attributes["POSITION"] =
        b.floats({0.2f, 1.0f, 0.0f, 0.0f, 2.0f, 0.0f, -0.2f, 1.5f, 0.0f}, TINYGLTF_TYPE_VEC3, 3);
    // The numbers index skin.joints, not the nodes: 0, 2, 1 mean Hips, Chest, Spine, matching the
    // vertex heights 1.0, 2.0 and 1.5. Each vertex has its whole weight on the first of its four
    // slots.
    skinned.attributes["JOINTS_0"] =
        b.accessor(std::vector<uint16_t>{0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                   TINYGLTF_TYPE_VEC4, 3);
    skinned.attributes["WEIGHTS_0"] =
        b.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC4, 4);
    // The fourth value only fills the block up to 8 bytes; the count of 3 keeps it from being read
    // as an index.
    skinned.indices = b.accessor(std::vector<uint16_t>{0, 1, 2, 0}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                 TINYGLTF_TYPE_SCALAR, 3);
    skinned.material = 0;
    skinned.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh body;
    body.name = "Body";
    body.primitives.push_back(skinned);
    b.m.meshes.push_back(body);
    b.m.nodes[4].mesh = 0;
    b.m.nodes[4].skin = 0;

    tinygltf::Skin skin;
    skin.name = "chain";
    skin.joints = {1, 2, 3};
    std::vector<float> ib;
    // World heights of the joints, in the order of skin.joints. The matrices are column-major, so
    // -y in the last column moves a resting joint to the origin: Chest goes from 2.0 to 0.
    for (float y : {1.0f, 1.5f, 2.0f}) {
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1};
        ib.insert(ib.end(), m, m + 16);
    }
    skin.inverseBindMatrices = b.floats(ib, TINYGLTF_TYPE_MAT4, 16);
    b.m.skins.push_back(skin);

    // Coloured triangle without normals or indices.
    tinygltf::Primitive box;
    box.attributes["POSITION"] = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
    box.attributes["COLOR_0"] = b.floats({0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f}, TINYGLTF_TYPE_VEC4, 4);
    box.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh boxMesh;
    boxMesh.name = "Box";
    boxMesh.primitives.push_back(box);
    b.m.meshes.push_back(boxMesh);
    b.m.nodes[5].mesh = 1;

    // Clip "bend".
    tinygltf::Animation anim;
    anim.name = "bend";
    // Quaternions are x, y, z, w and hold the half angle: 90 degrees about z is sin 45 and cos 45,
    // both sqrt(0.5).
    const float s = std::sqrt(0.5f);
    tinygltf::AnimationSampler rot;
    rot.input = b.floats({0, 1}, TINYGLTF_TYPE_SCALAR, 1);
    rot.output = b.floats({0, 0, 0, 1, 0, 0, s, s}, TINYGLTF_TYPE_VEC4, 4);
    rot.interpolation = "LINEAR";
    anim.samplers.push_back(rot);
    tinygltf::AnimationSampler move;
    move.input = b.floats({0, 2}, TINYGLTF_TYPE_SCALAR, 1);
    // An animated translation replaces the node's own, so both keys repeat the resting height of
    // 1; without it the hips would drop to the ground.
    move.output = b.floats({0, 1, 0, 1, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
    move.interpolation = "LINEAR";
    anim.samplers.push_back(move);
    tinygltf::AnimationChannel c0;
    c0.sampler = 0;
    // Turning the Spine carries its child along: at 1 s the Chest offset (0, 0.5, 0) has become
    // (-0.5, 0, 0). The hips have moved 0.5 by then, so the Chest is at (0, 1.5, 0).
    c0.target_node = 2;
    c0.target_path = "rotation";
    anim.channels.push_back(c0);
    tinygltf::AnimationChannel c1;
    c1.sampler = 1;
    c1.target_node = 1;
    c1.target_path = "translation";
    anim.channels.push_back(c1);
    b.m.animations.push_back(anim);
    return b.bytes();
}

} // namespace fixture
