// Every committed model loads and carries what the game's components look for in it: the rider's bone paths,
// skin and clips; the grip nodes on each handlebar; a tyre first on each wheel (it takes the drive tint).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/SceneFile.h"
#include "engine/models/ModelAsset.h"
#include "engine/models/ModelPlacement.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Paths.h"

namespace {

// Loads the model files from the asset directory and checks the node names, clips and positions
// that the game looks up by string, so a renamed or mirrored export fails here. The fixture points
// the asset system at the source assets and offers a loader that reports the error and returns
// null. These bone paths are shared by the rider model and the ragdoll template, which keeps the
// two skeletons interchangeable by path.
const char* const kBonePaths[] = {
    "root/Hips", "root/Hips/Spine/Chest", "root/Hips/Spine/Chest/Neck/Head", "root/Hips/Spine/Chest/lShoulder/lArm",
    "root/Hips/Spine/Chest/lShoulder/lArm/lForearm", "root/Hips/Spine/Chest/rShoulder/rArm",
    "root/Hips/Spine/Chest/rShoulder/rArm/rForearm", "root/Hips/lUpperLeg", "root/Hips/lUpperLeg/lLeg",
    "root/Hips/rUpperLeg", "root/Hips/rUpperLeg/rLeg"};

class CommittedModels : public ::testing::Test {
protected:
    void SetUp() override { sl::setAssetDirectory(STUNTLANE_ASSET_DIR); }
    void TearDown() override { sl::setAssetDirectory({}); }
    // Reports a failure with its message but can't stop the test, because a fatal assertion needs
    // a function returning void. It gives null instead, so callers assert on the result before
    // using it.
    static std::shared_ptr<const sl::ModelAsset> load(const std::string& path) {
        auto m = sl::ModelAsset::load(path);
        EXPECT_TRUE(m) << path << ": " << (m ? "" : m.error());
        return m ? *m : nullptr;
    }
};

TEST_F(CommittedModels, EveryFileLoadsWithMeshes) {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(STUNTLANE_ASSET_DIR) / "models")) {
        if (e.path().extension() != ".glb")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        // The path is rebuilt from the file name because the loader takes paths relative to the
        // asset directory.
        auto m = load("models/" + e.path().filename().string());
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->parts().empty());
        ++count;
    }
    // A lower bound of 1 + 18 + 1 = 20 files; without it an empty directory would pass, as the
    // loop would check nothing.
    EXPECT_GE(count, 1 + 6 * 3 + 1); // the rider, six vehicles of several parts, the pedal
}

TEST_F(CommittedModels, RiderHasTheBonePathsSkinAndClipsTheRiderUses) {
    auto m = load("models/rider.glb");
    ASSERT_TRUE(m);
    for (const char* path : kBonePaths)
        EXPECT_GE(m->findNode(path), 0) << path;
    ASSERT_EQ(m->skins().size(), 1u);
    // The skin has 19 joints while the path list names 11, so this count also covers bones that
    // are not looked up above.
    EXPECT_EQ(m->skins()[0].joints.size(), 19u);
    for (const char* clip : {"ride_lean_left", "ride_lean_right", "ride_forward", "ride_back", "ride_center",
                             "slow_foot_down", "reverse_paddle", "pedal", "bunnyHop", "manual", "backflip360",
                             "rightflip180"})
        EXPECT_NE(m->findClip(clip), nullptr) << clip;
    // The left arm is on the rider's left (x < 0 in the game's frame) once loaded.
    const int lArm = m->findNode("root/Hips/Spine/Chest/lShoulder/lArm");
    // A missing node gives a negative index, which would turn into a huge one in the cast below.
    ASSERT_GE(lArm, 0);
    // Reads the offset of the arm's parent, lShoulder, relative to the chest; a mirrored import
    // would flip its sign.
    EXPECT_LT(m->nodes()[static_cast<size_t>(m->nodes()[static_cast<size_t>(lArm)].parent)].translation.x, 0.0f);
}

TEST_F(CommittedModels, HandlebarsCarryGripsLeftAndRightAndWheelsNameTheTyreFirst) {
    for (const std::string kind : {"bike5", "bike6", "bike7", "cycle8", "cycle9", "cycle10"}) {
        SCOPED_TRACE(kind);
        auto fork = load("models/" + kind + "_fork.glb");
        ASSERT_TRUE(fork);
        const int left = fork->findNode("grip_left"), right = fork->findNode("grip_right");
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        // Asking for more than 0.1 to each side, not just the right sign, also rejects grips
        // sitting at the steering axis.
        EXPECT_LT(fork->nodes()[static_cast<size_t>(left)].translation.x, -0.1f);
        EXPECT_GT(fork->nodes()[static_cast<size_t>(right)].translation.x, 0.1f);
        for (const char* end : {"_wheel_front.glb", "_wheel_rear.glb"}) {
            auto wheel = load("models/" + kind + end);
            ASSERT_TRUE(wheel);
            ASSERT_FALSE(wheel->roots().empty());
            // Only the first root node counts, so a wheel whose tyre comes second fails even
            // though it has one.
            const std::string& first = wheel->nodes()[static_cast<size_t>(wheel->roots()[0])].name;
            EXPECT_NE(first.find("tyre"), std::string::npos) << first;
        }
    }
    for (const std::string kind : {"cycle8", "cycle9", "cycle10"})
        EXPECT_TRUE(load("models/" + kind + "_crank.glb"));
}

TEST_F(CommittedModels, RagdollTemplateSpawnsWithTheRidersSkeleton) {
    // The registry outlives each test, so each group is registered only if one of its types is
    // absent.
    if (!sl::TypeRegistry::global().find("MeshDrawer"))
        sl::registerRenderTypes(sl::TypeRegistry::global());
    if (!sl::TypeRegistry::global().find("RigidBody"))
        sl::registerPhysicsTypes(sl::TypeRegistry::global()); // the ragdoll's bodies and joints
    sl::installModelServices();
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("ragdollCheck");
    auto t = sl::Template::load("templates/char_ragDoll.json");
    ASSERT_TRUE(t) << t.error();
    // The quaternion takes w first, so this is no rotation.
    sl::SceneObject* copy = sl::spawn(**t, scene, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "char_ragDoll(Clone)");
    // Paths are resolved from the spawned copy, so its own name is not part of them.
    for (const char* path : kBonePaths)
        EXPECT_NE(copy->findChild(path), nullptr) << path;
}

} // namespace
