// Raycasts and line casts: nearest hit, layer masks (layer 2 ignored by default), triggers, own body.
#include "PhysicsFixture.h"
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/MeshCollider.h"

namespace {

using sltest::PhysicsFixture;
using QueryTest = PhysicsFixture;

// Each test builds a small scene with the fixture's builders, casts rays or line segments through
// the physics world, and compares the reported object, body, distance, point, normal or triangle
// with values worked out from the shapes' sizes. A RaycastHit is reused across casts, so its
// contents are read only after a cast has returned true. Apart from the two-box cart test, no
// physics step runs before the casts, so a query has to see objects that were created, moved or
// put on another layer since the last step.
TEST_F(QueryTest, RaycastMasksLayersTriggersAndABody) {
    sl::SceneObject& near = staticBox("near", {0, 0, 5}, {2, 2, 1});
    staticBox("far", {0, 0, 10}, {2, 2, 1});
    // The trigger's front face is at z = 1.5, ahead of near at 4.5 and far at 9.5, so a cast that
    // wrongly counted triggers would return it first.
    sl::SceneObject& trigger = staticBox("trigger", {0, 0, 2}, {2, 2, 1}, true);
    (void)trigger;
    const glm::vec3 origin(0, 0, 0), ahead(0, 0, 1);
    sl::RaycastHit hit;

    ASSERT_TRUE(world().raycast(origin, ahead, 100.0f, hit));
    EXPECT_EQ(&hit.collider->object(), &near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(world().raycast(origin, ahead, 4.0f)); // short of it

    struct Case {
        const char* what;
        int nearLayer;
        sl::RayQuery query;
        const char* expected; // name of the object hit, or "" for none
    };
    sl::RayQuery all{sl::kAllLayers, false, nullptr};
    sl::RayQuery onlyLayer2{sl::layerBit(2), false, nullptr};
    sl::RayQuery triggersToo{sl::kDefaultRaycastLayers, true, nullptr};
    // Only bit 5 is cleared from the default mask, so the other default layers, with far among
    // them, can still be hit.
    sl::RayQuery noLayer5{sl::kDefaultRaycastLayers & ~sl::layerBit(5), false, nullptr};
    const Case cases[] = {
        {"layer 2 is skipped by the default layers", 2, {}, "far"},
        {"an explicit mask with layer 2 hits it", 2, all, "near"},
        {"a mask of layer 2 alone finds the layer 2 object", 2, onlyLayer2, "near"},
        {"a mask of layer 2 alone sees nothing else", 0, onlyLayer2, ""},
        {"triggers are hit only when asked", 0, triggersToo, "trigger"},
        {"a masked-out layer is passed through", 5, noLayer5, "far"},
    };
    for (const Case& c : cases) {
        // Every row sets the layer itself, so no row depends on what the one before left behind.
        near.setLayer(c.nearLayer);
        const bool got = world().raycast(origin, ahead, 100.0f, hit, c.query);
        // On a miss the hit may still hold an earlier row's collider, so the name is read only
        // when the cast succeeded; an empty name stands for no hit.
        EXPECT_EQ(got ? hit.collider->object().name() : std::string(), c.expected) << c.what;
    }
}

TEST_F(QueryTest, RaysIgnoreTheGivenBodyAndReportItOtherwise) {
    sl::RigidBody& car = body("car", {0, 1, 0}, 100.0f, {2, 1, 4});
    car.setUseGravity(false);
    ground();
    sl::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.rigidBody, &car);
    sl::RayQuery skipCar;
    // With the car ignored, the ray passes its top at y = 1.5 and must go on to the ground's top
    // at y = 0.
    skipCar.ignoreBody = &car;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit, skipCar));
    EXPECT_EQ(hit.collider->object().name(), "ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

TEST_F(QueryTest, LineCastHitsTheNearestTriangleOfAMesh) {
    sl::SceneObject& o = scene->createObject("ramp");
    auto& mesh = o.addComponent<sl::MeshCollider>();
    // Two triangles: a square at z = 3 (indices 0, 1) and one at z = 6 (index 2).
    mesh.setMesh({{-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, 1, 3}, {-1, -1, 6}, {1, -1, 6}, {0, 1, 6}},
                 {0, 1, 2, 0, 2, 3, 4, 5, 6});
    sl::RaycastHit hit;
    // At x = 0.5, y = -0.5 the segment crosses triangle 0 and, further on, triangle 2: at that
    // height the far triangle still reaches 0.75 m to each side. The nearer one must win.
    ASSERT_TRUE(world().lineCast({0.5f, -0.5f, 0}, {0.5f, -0.5f, 10}, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(world().lineCast({0.5f, -0.5f, 0}, {0.5f, -0.5f, 2.9f}));
    // Starting at z = 4 puts the square behind the segment. The index counts triangles, not
    // entries of the index list: entries 4, 5, 6 form triangle 2.
    ASSERT_TRUE(world().lineCast({0, 0, 4}, {0, 0, 10}, hit));
    EXPECT_EQ(hit.triangleIndex, 2);
    // Bad input finds nothing rather than failing.
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}, 10.0f));
    // Every ordered comparison with NaN is false, so a test such as "distance <= 0" alone would
    // let this length through.
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
}

TEST_F(QueryTest, RaysFindLargeThinAndRoundShapesExactly) {
    // A 2 km ground and a 2 cm plank 20 m long: an iterative convex cast misses parts of both.
    staticBox("ground", {0, -0.5f, 0}, {2000, 1, 2000});
    // The plank spans y 0.50 to 0.52 and z 290 to 310, so the three rays below land in its middle
    // and 0.2 m from either end.
    sl::SceneObject& plank = staticBox("plank", {300, 0.51f, 300}, {0.3f, 0.02f, 20});
    sl::RaycastHit hit;
    int misses = 0;
    float worst = 0.0f; // m
    for (int i = 0; i < 2000; ++i) {
        // The start points run diagonally from x = -990 to about 989 and stay clear of the plank.
        // Each ray starts 0.3 m above the ground and reaches 0.2 m below its top.
        const glm::vec3 at(-990.0f + i * 0.99f, 0.3f, 500.0f - i * 0.37f);
        if (!world().raycast(at, {0, -1, 0}, 0.5f, hit) || hit.collider->object().name() != "ground")
            ++misses;
        else
            worst = std::max(worst, std::abs(hit.point.y));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-4f);
    for (float z : {290.2f, 300.0f, 309.8f}) {
        ASSERT_TRUE(world().raycast({300.1f, 1.0f, z}, {0, -1, 0}, 1.0f, hit)) << z;
        EXPECT_EQ(&hit.collider->object(), &plank);
        EXPECT_NEAR(hit.point.y, 0.52f, 1e-4f);
    }

    // A tilted box reports the face it is entered through; a sphere its surface normal.
    sl::SceneObject& ramp = scene->createObject("ramp");
    ramp.transform().setPosition({0, 5, 20});
    ramp.transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    ramp.addComponent<sl::BoxCollider>().setSize({4, 0.2f, 4});
    ASSERT_TRUE(world().raycast({0, 10, 20}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(&hit.collider->object(), &ramp);
    // The ray goes down through the box's centre, so the half thickness of 0.1 m is crossed at a
    // slant: 0.1 / cos 30° = 0.1155, which gives y = 5.1155.
    EXPECT_NEAR(hit.point.y, 5.0f + 0.1f / std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(hit.normal.z, 0.5f, 1e-4f);
    sl::SceneObject& ball = scene->createObject("ball");
    ball.transform().setPosition({0, 5, -20});
    ball.addComponent<sl::SphereCollider>().setRadius(2.0f);
    ASSERT_TRUE(world().raycast({1, 5, -10}, {0, 0, -1}, 20.0f, hit));
    EXPECT_EQ(&hit.collider->object(), &ball);
    // The ray passes 1 m beside the centre of a sphere of radius 2, so it enters sqrt(4 - 1) =
    // 1.732 m before the centre's plane, at a distance of 8.268. The normal's x is 1 / 2.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(3.0f), 1e-4f);
    EXPECT_NEAR(hit.normal.x, 0.5f, 1e-4f);

    // Nothing is found from inside a shape, in any direction; its far side is not a surface ahead.
    for (const glm::vec3& dir : {glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)}) {
        // The ground spans y -1 to 0, so the downward ray would leave it after 0.8 m and the
        // upward one after 0.2 m, both well within the 2 m length.
        EXPECT_FALSE(world().raycast({0, -0.2f, 0}, dir, 2.0f, hit)) << dir.x << dir.y << dir.z;
        EXPECT_FALSE(world().raycast({0, 5, -20}, dir, 5.0f, hit)) << dir.x << dir.y << dir.z;
    }
}

TEST_F(QueryTest, RaysReportWhichColliderOfABodyTheyHit) {
    // A body of two boxes, its compound's children: the hit names the child, not the first collider.
    sl::RigidBody& cart = body("cart", {0, 1, 0}, 50.0f, {1, 1, 1});
    // With gravity on, the step below would already drop the cart by a few millimetres, more than
    // the 1e-4 tolerance on the hit height.
    cart.setUseGravity(false);
    sl::SceneObject& roof = scene->createObject("roof", &cart.transform());
    roof.transform().setLocalPosition({3, 0, 0});
    roof.addComponent<sl::BoxCollider>().setSize({1, 1, 1});
    step();
    sl::RaycastHit hit;
    ASSERT_TRUE(world().raycast({3, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(&hit.collider->object(), &roof);
    // The roof has no body of its own, so the hit must name the body of its parent.
    EXPECT_EQ(hit.rigidBody, &cart);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider->object().name(), "cart");
}

} // namespace
