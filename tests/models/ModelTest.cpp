// glTF models: what the loader keeps of a file (frame mirrored, winding, colours, skins, clips), its errors, and
// placing a model from a scene file with the "model" key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>

#include "GltfFixture.h"
#include "engine/data/SceneFile.h"
#include "engine/models/ModelAsset.h"
#include "engine/models/ModelPlacement.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshDrawer.h"
#include "engine/scene/Runtime.h"

namespace {

// Checks that a glTF binary becomes a model asset with mirrored x, that damaged or out-of-range
// data gives an error naming its source, and that a scene file can place a model as child objects.
// Most inputs are built in memory and passed to fromMemory; the rest are read from disk through
// the global asset directory. SetUp must therefore point that directory at a fresh folder and
// install the services before a test calls load, which writes a scene file there and loads it into
// the fixture's runtime. TearDown undoes the directory setting and deletes the folder.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl::registerRenderTypes(sl::TypeRegistry::global());
        // The process id keeps test processes that run side by side from writing into, or
        // deleting, each other's folder.
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / ("models-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "models");
        sl::setAssetDirectory(dir_.string());
        sl::installDataServices(runtime_);
        sl::installModelServices();
        const auto bytes = fixture::chainModel();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(dir_ / "models/chain.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        // The asset directory is state shared by the whole process, so it is cleared before the
        // folder it names disappears.
        sl::setAssetDirectory({});
        std::filesystem::remove_all(dir_);
    }
    // Overwrites the same scene.json on each call but registers it under a new scene name: S0,
    // then S1, and so on. The counter may only advance in the last statement, because addScene and
    // loadSceneNow must use the same name.
    sl::Result<void> load(const std::string& text) {
        std::ofstream(dir_ / "scene.json") << text;
        runtime_.scenes().addScene({"S" + std::to_string(n_), "scene.json", {}});
        return runtime_.scenes().loadSceneNow("S" + std::to_string(n_++));
    }
    std::filesystem::path dir_;
    sl::Runtime runtime_;
    int n_ = 0;
};

TEST_F(ModelTest, LoaderKeepsHierarchyMeshesSkinAndClipsInOurFrame) {
    auto m = sl::ModelAsset::fromMemory(fixture::chainModel(), "chain.glb");
    // A failed result holds no model, so the test has to stop here before it dereferences one.
    ASSERT_TRUE(m.ok()) << m.error();
    // The first star unwraps the result, the second the pointer inside it.
    const sl::ModelAsset& model = **m;
    ASSERT_EQ(model.nodes().size(), 6u);
    EXPECT_EQ(model.nodes()[3].path, "root/Hips/Spine/Chest");
    EXPECT_EQ(model.roots(), (std::vector<int>{0, 5}));
    // glTF's +x is the model's left: it becomes our −x.
    EXPECT_EQ(model.nodes()[5].translation, glm::vec3(-1, 0, 0));

    ASSERT_EQ(model.parts().size(), 2u);
    const sl::MeshData& body = *model.parts()[0].mesh;
    EXPECT_TRUE(body.skinned());
    EXPECT_EQ(body.positions[0], glm::vec3(-0.2f, 1.0f, 0.0f));
    // Mirroring one axis turns a triangle inside out; exchanging its last two corners turns it
    // back.
    EXPECT_EQ(body.indices, (std::vector<uint32_t>{0, 2, 1})); // winding swapped with the mirror
    // Joint numbers index the skin's joint list, as the inverse bind matrices do, so joint 2 goes
    // with inverseBind[2].
    EXPECT_EQ(body.joints[1], glm::u16vec4(2, 0, 0, 0));
    ASSERT_EQ(body.inverseBind.size(), 3u);
    // Column 3 of a glm matrix is its translation. The joint stands at height 2, so its inverse
    // bind moves by -2, and the x mirror leaves y alone.
    EXPECT_NEAR(body.inverseBind[2][3].y, -2.0f, 1e-6f);
    EXPECT_EQ(model.parts()[0].material.color, glm::vec4(1, 0, 0, 1));
    // The outside still faces the viewer: glTF's triangle faced +z, ours faces +z too.
    const glm::vec3 n = glm::cross(body.positions[body.indices[1]] - body.positions[body.indices[0]],
                                   body.positions[body.indices[2]] - body.positions[body.indices[0]]);
    // The cross product of the two edges, taken in index order, gives the facing side. With the
    // mirror but without the index swap, n.z would be negative.
    EXPECT_GT(n.z, 0.0f) << "the triangle faced +z in the file and must still face +z";

    const sl::MeshData& box = *model.parts()[1].mesh;
    EXPECT_FALSE(box.skinned());
    ASSERT_EQ(box.colors.size(), 3u);
    EXPECT_EQ(box.colors[2], glm::vec4(0, 0, 1, 0.5f));
    ASSERT_EQ(box.normals.size(), 3u); // computed

    const sl::AnimationClip* bend = model.findClip("bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_FLOAT_EQ(bend->duration, 2.0f);
    // Channels name their bone by its full path from the root, and they stay in the clip's order:
    // Spine comes before its parent Hips.
    EXPECT_EQ(bend->channels[0].bone, "root/Hips/Spine");
    EXPECT_EQ(bend->channels[1].bone, "root/Hips");
}

TEST_F(ModelTest, BadAndMissingFilesAreErrorsNamingTheFile) {
    // The magic is right, but seven bytes cannot hold the 12-byte header.
    auto bad = sl::ModelAsset::fromMemory({'g', 'l', 'T', 'F', 1, 2, 3}, "broken.glb");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("broken.glb"), std::string::npos);
    auto missing = sl::ModelAsset::load("models/none.glb");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("models/none.glb"), std::string::npos);
    auto notGlb = sl::ModelAsset::load("models/rider.gltf");
    ASSERT_FALSE(notGlb.ok());
    // The requested path ends in .gltf, so a match on ".glb" must come from the message's own
    // wording and not from the echoed path.
    EXPECT_NE(notGlb.error().find(".glb"), std::string::npos);

    auto r = load(R"({"objects": [{"name": "Bike", "children": [{"model": "models/none.glb", "name": "m"}]}]})");
    ASSERT_FALSE(r.ok());
    // The error has to lead to the object through its parents, here child m of Bike, as well as to
    // the model file.
    EXPECT_NE(r.error().find("scene.json: object 'Bike/m'"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("models/none.glb"), std::string::npos) << r.error();
    auto both = load(R"({"objects": [{"model": "models/chain.glb", "template": "t.json"}]})");
    EXPECT_FALSE(both.ok());
}

// A glTF binary holding `json` as its one chunk.
std::vector<unsigned char> glbOf(const std::string& json) {
    std::string chunk = json;
    // GLB chunks are padded to a multiple of four bytes, JSON with spaces. The 29 characters of
    // {"asset": {"version": "2.0"}} become 32.
    while (chunk.size() % 4)
        chunk += ' ';
    std::vector<unsigned char> out;
    // Appends the lowest byte first, as GLB requires: 2 becomes 02 00 00 00.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The total counts the 12-byte file header, the 8-byte chunk header and the padded chunk: 12 +
    // 8 + 32 = 52 for a 29-character text.
    u32(static_cast<uint32_t>(12 + 8 + chunk.size()));
    u32(static_cast<uint32_t>(chunk.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// A file whose free-form values nest without end is an error naming the file, not a stack overflow: the glTF
// reader recurses once per level of "extras" (and of the other free-form values). The committed fixture nests
// "extras" 80 deep; the built files nest 300,000 deep, where the reader alone would run out of stack.
TEST_F(ModelTest, DeeplyNestedValuesAreAnErrorNamingTheFile) {
    // The load below resolves its path against the asset directory, so the fixture has to be
    // copied there first.
    std::filesystem::copy_file(std::string(MODEL_FIXTURE_DIR) + "/deep_extras.glb",
                               dir_ / "models/deep_extras.glb");
    auto fixture = sl::ModelAsset::load("models/deep_extras.glb");
    ASSERT_FALSE(fixture.ok());
    EXPECT_NE(fixture.error().find("models/deep_extras.glb"), std::string::npos) << fixture.error();
    EXPECT_NE(fixture.error().find("nested deeper than 64 levels"), std::string::npos) << fixture.error();

    const int deep = 300000;
    const std::string arrays = std::string(deep, '[') + std::string(deep, ']');
    std::string objects;
    for (int i = 0; i < deep; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(deep, '}');
    // The brackets balance in all three texts, so depth is what must be refused: arrays in a
    // node's extras, objects in a top-level extension, and arrays in a material's extras.
    for (const std::string& json :
         {R"({"asset": {"version": "2.0"}, "nodes": [{"name": "n", "extras": )" + arrays + "}]}",
          R"({"asset": {"version": "2.0"}, "extensions": {"X": )" + objects + "}}",
          R"({"asset": {"version": "2.0"}, "materials": [{"extras": {"k": )" + arrays + "}}]}"}) {
        auto m = sl::ModelAsset::fromMemory(glbOf(json), "models/hostile.glb");
        ASSERT_FALSE(m.ok());
        EXPECT_NE(m.error().find("models/hostile.glb"), std::string::npos) << m.error();
    }
    // A node hierarchy deeper than 256 levels (each node's path names all above it) is an error as well.
    fixture::GltfBuilder chain;
    chain.floats({0}, TINYGLTF_TYPE_SCALAR, 1); // a buffer the reader accepts
    // Node i has node i + 1 as its one child, and the last has none. Counting n0 as depth 0, n257
    // is the first node past 256, which is why the error names it.
    for (int i = 0; i < 2000; ++i)
        chain.node("n" + std::to_string(i), {}, i + 1 < 2000 ? std::vector<int>{i + 1} : std::vector<int>{});
    auto longChain = sl::ModelAsset::fromMemory(chain.bytes(), "models/chain2000.glb");
    ASSERT_FALSE(longChain.ok());
    EXPECT_NE(longChain.error().find("models/chain2000.glb: node 'n257': the node hierarchy is deeper than 256"),
              std::string::npos)
        << longChain.error();

    // 64 levels still load (glTF itself nests six).
    auto fine = sl::ModelAsset::fromMemory(
        glbOf(R"({"asset": {"version": "2.0"}, "nodes": [{"name": "n", "extras": )" + std::string(60, '[') +
              std::string(60, ']') + "}]}"),
        "models/fine.glb");
    // The root object, the nodes array and the node object are three levels; the 60 arrays bring
    // the depth to 63, within the limit of 64.
    ASSERT_TRUE(fine.ok()) << fine.error();
    EXPECT_EQ((*fine)->nodes().size(), 1u);
}

// Key times or values that are not finite numbers are errors naming the file and the clip (the fuzzer's find:
// NaN key times made sampling read past the last key).
TEST_F(ModelTest, ClipKeysThatAreNotNumbersAreErrors) {
    // A translation takes three values per key, so two times need six values.
    struct Case {
        std::vector<float> times, values;
    };
    // Each case has one bad number: the second key's time, then the x of the second key's value.
    for (const Case& c : {Case{{0, std::nanf("")}, {0, 0, 0, 1, 1, 1}},
                          Case{{0, 1}, {0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0}}}) {
        fixture::GltfBuilder b;
        b.node("Hips");
        tinygltf::Animation walk;
        walk.name = "walk";
        tinygltf::AnimationSampler sampler;
        // glTF refers to data by index, so the sampler stores the accessor numbers that floats
        // returns.
        sampler.input = b.floats(c.times, TINYGLTF_TYPE_SCALAR, 1);
        sampler.output = b.floats(c.values, TINYGLTF_TYPE_VEC3, 3);
        walk.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        // Sampler 0 is the one pushed above, and target node 0 is Hips. The channel is copied into
        // the clip, so its fields must be set before the push.
        channel.sampler = 0;
        channel.target_node = 0;
        channel.target_path = "translation";
        walk.channels.push_back(channel);
        b.m.animations.push_back(walk);
        auto m = sl::ModelAsset::fromMemory(b.bytes(), "models/nan.glb");
        ASSERT_FALSE(m.ok());
        EXPECT_NE(m.error().find("models/nan.glb: animation 'walk'"), std::string::npos) << m.error();
        EXPECT_NE(m.error().find("not a finite number"), std::string::npos) << m.error();
    }
}

// Joint numbers and vertex indices outside their range, not-a-number included (the fuzzer's find: those were
// converted to integers unchecked), are errors naming the file and the mesh.
TEST_F(ModelTest, JointsAndIndicesOutOfRangeAreErrors) {
    const float nan = std::nanf("");
    // The value not under test stays 0, which is valid both as a joint and as an index, so each
    // case fails for one reason.
    struct Case {
        float joint, index;
        const char* expected;
    } cases[] = {{nan, 0, "names joint nan"}, {3e20f, 0, "names joint 3e+20"}, {0, nan, "an index is not"}};
    for (const Case& c : cases) {
        fixture::GltfBuilder b;
        b.node("root");
        b.node("Body");
        tinygltf::Primitive p;
        p.attributes["POSITION"] = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 3);
        // Joints and indices are written as floats because an integer type cannot hold
        // not-a-number. The tested joint is the first vertex's first.
        p.attributes["JOINTS_0"] = b.floats({c.joint, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, TINYGLTF_TYPE_VEC4, 4);
        // Each vertex gives its full weight to its first joint, so the tested joint number really
        // carries weight.
        p.attributes["WEIGHTS_0"] = b.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC4, 4);
        p.indices = b.floats({0, c.index, 2}, TINYGLTF_TYPE_SCALAR, 1);
        p.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh mesh;
        mesh.name = "Body";
        mesh.primitives.push_back(p);
        b.m.meshes.push_back(mesh);
        b.m.nodes[1].mesh = 0;
        // This is only an index; the skin it names is pushed below, before bytes() writes the
        // file.
        b.m.nodes[1].skin = 0;
        tinygltf::Skin skin;
        // With a single joint in the skin, 0 is the only joint number in range.
        skin.joints = {0};
        b.m.skins.push_back(skin);
        auto m = sl::ModelAsset::fromMemory(b.bytes(), "models/range.glb");
        ASSERT_FALSE(m.ok()) << c.expected;
        EXPECT_NE(m.error().find("models/range.glb: mesh 'Body'"), std::string::npos) << m.error();
        EXPECT_NE(m.error().find(c.expected), std::string::npos) << m.error();
    }
}

// The header and the first chunk are checked before the reader sees them.
TEST_F(ModelTest, DamagedHeadersAreErrorsNamingTheFile) {
    std::vector<unsigned char> good = glbOf(R"({"asset": {"version": "2.0"}})");
    // The undamaged bytes must load, otherwise the failures below would prove nothing about the
    // changed byte.
    ASSERT_TRUE(sl::ModelAsset::fromMemory(good, "models/g.glb").ok());
    struct Case {
        const char* what;
        size_t at;
        unsigned char value;
        const char* expected;
    };
    // Numbers are stored lowest byte first, so one byte changes each field: version 2 becomes 1,
    // total length 52 becomes 255, chunk length 32 becomes 255.
    for (const Case& c :
         {Case{"magic", 0, 'x', "no \"glTF\" header"}, Case{"version", 4, 1, "version 1"},
          Case{"total length", 8, 0xff, "the header says"}, Case{"chunk length", 12, 0xff, "JSON chunk"},
          Case{"chunk type", 16, 'B', "JSON chunk"}}) {
        std::vector<unsigned char> bytes = good;
        bytes[c.at] = c.value;
        auto m = sl::ModelAsset::fromMemory(bytes, "models/damaged.glb");
        ASSERT_FALSE(m.ok()) << c.what;
        EXPECT_NE(m.error().find("models/damaged.glb"), std::string::npos) << c.what << ": " << m.error();
        EXPECT_NE(m.error().find(c.expected), std::string::npos) << c.what << ": " << m.error();
    }
    // Ten bytes hold the magic, the version and half of the total length.
    auto shortFile = sl::ModelAsset::fromMemory(std::vector<unsigned char>(good.begin(), good.begin() + 10),
                                                "models/short.glb");
    ASSERT_FALSE(shortFile.ok());
    EXPECT_NE(shortFile.error().find("models/short.glb"), std::string::npos);
}

TEST_F(ModelTest, SceneFilePlacesAModelAsChildObjectsWithDrawers) {
    // Overrides are keyed by the child's path inside the model, then the component type, then the
    // field.
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Bike", "children": [
        {"model": "models/chain.glb", "name": "char_anim", "position": [0, 0.5, 0],
         "overrides": {"Box": {"MeshDrawer": {"castShadows": false}}}}]},
      {"name": "Watcher", "components": [{"type": "MeshDrawer", "fields": {"mesh": "box"}}]}
    ]})")
                    .ok());
    sl::SceneObject* rider = runtime_.scenes().find("char_anim");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->transform().localPosition(), glm::vec3(0, 0.5f, 0));
    sl::Transform* chest = rider->transform().find("root/Hips/Spine/Chest");
    ASSERT_NE(chest, nullptr);
    // The placement's 0.5 plus the chest's height of 2 in the model.
    EXPECT_NEAR(chest->position().y, 2.5f, 1e-5f);

    sl::SceneObject* body = rider->findChild("root/Body");
    ASSERT_NE(body, nullptr);
    auto* skinned = body->findComponent<sl::SkinnedMeshDrawer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 3u);
    // The bones follow the skin's joint order, so entry 2 is the Chest that the vertices' joint
    // numbers refer to.
    EXPECT_EQ(skinned->bones[2].get(), chest);
    ASSERT_NE(skinned->resolvedMesh(), nullptr);
    // At bind pose the palette is the placement's offset: the triangle stands where the model puts it.
    ASSERT_EQ(skinned->updatePalette(), 3);
    // The bone's world height of 2.5 and the inverse bind's -2 leave 0.5.
    EXPECT_NEAR(skinned->palette()[2][3].y, 0.5f, 1e-5f);

    auto* box = rider->findChild("Box")->findComponent<sl::MeshDrawer>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->castShadows); // the override reached it
    // A model's mesh is named by its file, a # and the part's name.
    EXPECT_EQ(box->mesh, "models/chain.glb#Box");
    EXPECT_NE(box->resolvedMesh(), nullptr);
}

} // namespace
