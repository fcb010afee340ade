// Every committed layout template loads and carries what the level components find in it: the three finish
// points in a row, checkpoint lights and hurdles by tag, a static track, and a racing line that ends at rest
// inside the third finish point.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/autopilot/RacingLine.h"

namespace {

// Builds 30 stems, "challenge01" to "challenge15" and then "free01" to "free15". The numbers are
// padded to two digits because the stem is also the name of the layout's root in scene paths such
// as name + "/Track".
std::vector<std::string> allLayouts() {
    std::vector<std::string> out;
    for (const char* prefix : {"challenge", "free"})
        for (int n = 1; n <= 15; ++n)
            out.push_back(std::string(prefix) + (n < 10 ? "0" : "") + std::to_string(n));
    return out;
}

// Tests the point in the box's own space, so a rotated box works too. Only x and z count; height
// is ignored. The margin shrinks each half extent: a box 4 wide with a margin of 0.4 accepts local
// x up to 1.6 from its centre. The object must have a BoxCollider, since the pointer is used
// without a check.
bool insideBox(const sl::SceneObject& box, glm::vec3 world, float margin) {
    const auto* c = box.findComponent<sl::BoxCollider>();
    const glm::vec3 local = box.transform().inverseTransformPoint(world);
    const glm::vec3 half = 0.5f * c->size() - glm::vec3(margin);
    return std::abs(local.x - c->center().x) <= half.x && std::abs(local.z - c->center().z) <= half.z;
}

TEST(LayoutTemplates, EveryLayoutCarriesWhatTheLevelFindsInIt) {
    // Summed over the whole loop and checked once after it, because a single layout may have no
    // spinner.
    int spinners = 0;
    for (const std::string& name : allLayouts()) {
        SCOPED_TRACE(name);
        sltest::LayoutLevel level(name, 5, /*withLevel=*/false);
        ASSERT_TRUE(level.loaded.ok()) << level.loaded.error();
        sl::Scene& scene = *level.game.runtime.scenes().activeScene();

        // Filled in finish order, so the index is the position in the row: points[2] is the point
        // where the ride ends. The assertions below guarantee exactly one object with a collider
        // per tag, which the later indexing and insideBox rely on.
        std::vector<sl::SceneObject*> points;
        for (const char* tag : {"FinalPosFirstPoint", "FinalPos2Point", "FinalPos3Point"}) {
            std::vector<sl::SceneObject*> found;
            scene.findAllWithTag(tag, found);
            ASSERT_EQ(found.size(), 1u) << tag;
            const auto* box = found[0]->findComponent<sl::BoxCollider>();
            ASSERT_NE(box, nullptr) << tag;
            EXPECT_TRUE(box->isTrigger()) << tag;
            points.push_back(found[0]);
        }
        std::vector<sl::SceneObject*> lights;
        scene.findAllWithTag("checkpointlight", lights);
        EXPECT_GE(lights.size(), 1u);
        for (auto* light : lights)
            EXPECT_TRUE(light->findComponent<sl::BoxCollider>()->isTrigger());
        std::vector<sl::SceneObject*> hurdles;
        scene.findAllWithTag("Hurdle", hurdles);
        // A layout without hurdles passes, as the loop then has nothing to check; checkpoint
        // lights, in contrast, must occur at least once.
        for (auto* h : hurdles)
            EXPECT_FALSE(h->findComponent<sl::BoxCollider>()->isTrigger()) << "a hurdle is solid";

        auto* track = scene.find(name + "/Track");
        ASSERT_NE(track, nullptr);
        EXPECT_NE(track->findComponent<sl::MeshCollider>(), nullptr);
        // A rigid body on a parent would make the track move with it, so the search goes up the
        // hierarchy and not just over the track object.
        EXPECT_EQ(track->findComponentInParent<sl::RigidBody>(), nullptr) << "the track is static";

        auto* line = scene.findComponent<game::RacingLine>();
        ASSERT_NE(line, nullptr);
        // This has to stop the test rather than just record a failure: on an empty line
        // speeds.back() would be undefined and size() - 1 would wrap around.
        ASSERT_GE(line->size(), 2u);
        EXPECT_EQ(line->points.size(), line->speeds.size());
        EXPECT_EQ(line->speeds.back(), 0.0f);
        // The line runs through the three points in order and stops in the third.
        EXPECT_TRUE(insideBox(*points[2], line->worldPoint(line->size() - 1), 0.4f));
        const glm::vec3 a = points[0]->transform().position(), b = points[1]->transform().position(),
                        c = points[2]->transform().position();
        const glm::vec3 end = line->worldPoint(line->size() - 1);
        // The distance to the end of the line must shrink from the first point to the second. The
        // last comparison allows half a metre, because the line may stop away from the third
        // point's centre: if it ends 1.2 m from it, the second point must be more than 0.7 m away.
        EXPECT_GT(glm::distance(a, end), glm::distance(b, end));
        EXPECT_GT(glm::distance(b, end), glm::distance(c, end) - 0.5f);

        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        if (name.rfind("challenge", 0) == 0) {
            std::vector<sl::SceneObject*> all;
            // The body runs at most once, so each challenge layout adds 0 or 1 and the total
            // counts layouts, not objects.
            for (sl::SceneObject* o = scene.find("Cylinder002"); o; o = nullptr)
                all.push_back(o);
            spinners += static_cast<int>(all.size());
        }
    }
    EXPECT_GE(spinners, 5) << "several challenge layouts have a spinner named Cylinder002";
}

} // namespace
