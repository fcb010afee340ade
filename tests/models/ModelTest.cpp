// glTF models: what the loader keeps of a file (frame mirrored, winding, colours, skins, clips), its errors, and
// placing a model from a scene file with the "model" key.
#include <gtest/gtest.h>

#include <filesystem>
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

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl::registerRenderTypes(sl::TypeRegistry::global());
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / ("models-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "models");
        sl::setAssetDirectory(dir_.string());
        sl::installDataServices(runtime_);
        sl::installModelServices();
        const auto bytes = fixture::chainModel();
        std::ofstream(dir_ / "models/chain.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        sl::setAssetDirectory({});
        std::filesystem::remove_all(dir_);
    }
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
    ASSERT_TRUE(m.ok()) << m.error();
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
    EXPECT_EQ(body.indices, (std::vector<uint32_t>{0, 2, 1})); // winding swapped with the mirror
    EXPECT_EQ(body.joints[1], glm::u16vec4(2, 0, 0, 0));
    ASSERT_EQ(body.inverseBind.size(), 3u);
    EXPECT_NEAR(body.inverseBind[2][3].y, -2.0f, 1e-6f);
    EXPECT_EQ(model.parts()[0].material.color, glm::vec4(1, 0, 0, 1));
    // The outside still faces the viewer: glTF's triangle faced +z, ours faces +z too.
    const glm::vec3 n = glm::cross(body.positions[body.indices[1]] - body.positions[body.indices[0]],
                                   body.positions[body.indices[2]] - body.positions[body.indices[0]]);
    EXPECT_GT(n.z, 0.0f) << "the triangle faced +z in the file and must still face +z";

    const sl::MeshData& box = *model.parts()[1].mesh;
    EXPECT_FALSE(box.skinned());
    ASSERT_EQ(box.colors.size(), 3u);
    EXPECT_EQ(box.colors[2], glm::vec4(0, 0, 1, 0.5f));
    ASSERT_EQ(box.normals.size(), 3u); // computed

    const sl::AnimationClip* bend = model.findClip("bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_FLOAT_EQ(bend->duration, 2.0f);
    EXPECT_EQ(bend->channels[0].bone, "root/Hips/Spine");
    EXPECT_EQ(bend->channels[1].bone, "root/Hips");
}

TEST_F(ModelTest, BadAndMissingFilesAreErrorsNamingTheFile) {
    auto bad = sl::ModelAsset::fromMemory({'g', 'l', 'T', 'F', 1, 2, 3}, "broken.glb");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("broken.glb"), std::string::npos);
    auto missing = sl::ModelAsset::load("models/none.glb");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("models/none.glb"), std::string::npos);
    auto notGlb = sl::ModelAsset::load("models/rider.gltf");
    ASSERT_FALSE(notGlb.ok());
    EXPECT_NE(notGlb.error().find(".glb"), std::string::npos);

    auto r = load(R"({"objects": [{"name": "Bike", "children": [{"model": "models/none.glb", "name": "m"}]}]})");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("scene.json: object 'Bike/m'"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("models/none.glb"), std::string::npos) << r.error();
    auto both = load(R"({"objects": [{"model": "models/chain.glb", "template": "t.json"}]})");
    EXPECT_FALSE(both.ok());
}

TEST_F(ModelTest, SceneFilePlacesAModelAsChildObjectsWithDrawers) {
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
    EXPECT_NEAR(chest->position().y, 2.5f, 1e-5f);

    sl::SceneObject* body = rider->findChild("root/Body");
    ASSERT_NE(body, nullptr);
    auto* skinned = body->findComponent<sl::SkinnedMeshDrawer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 3u);
    EXPECT_EQ(skinned->bones[2].get(), chest);
    ASSERT_NE(skinned->resolvedMesh(), nullptr);
    // At bind pose the palette is the placement's offset: the triangle stands where the model puts it.
    ASSERT_EQ(skinned->updatePalette(), 3);
    EXPECT_NEAR(skinned->palette()[2][3].y, 0.5f, 1e-5f);

    auto* box = rider->findChild("Box")->findComponent<sl::MeshDrawer>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->castShadows); // the override reached it
    EXPECT_EQ(box->mesh, "models/chain.glb#Box");
    EXPECT_NE(box->resolvedMesh(), nullptr);
}

} // namespace
