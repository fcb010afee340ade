// Bodies resting on a triangle mesh: they stand on the true surface, and contacts kept while a body stays put
// give way as soon as the body, its colliders or the mesh move.
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace {


// A 20 m square of 2 m quads (the cell size of a level's track mesh), flat at height 0.
sl::MeshCollider& gridMesh(sl::Scene& scene) {
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    constexpr int n = 10;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.emplace_back(-10.0f + 2.0f * i, 0.0f, -10.0f + 2.0f * j);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    auto& mesh = scene.createObject("track").addComponent<sl::MeshCollider>();
    mesh.setMesh(std::move(v), std::move(idx));
    return mesh;
}

// Steps with the body kept awake, as game code that pokes it every step does.
class MeshRest : public sltest::PhysicsFixture {
public:
    void stepKeptAwake(sl::RigidBody& rb, int steps) {
        for (int i = 0; i < steps; ++i) {
            rb.wakeUp();
            step(1);
        }
    }
};

// Over a vertex, on an edge and inside a cell: a 1 m crate settles with its bottom on the surface (the box's
// margin lies inside it, the mesh has none) and stays still.
TEST_F(MeshRest, CrateKeptAwakeRestsOnTheTrueSurface) {
    gridMesh(*scene);
    const glm::vec3 spots[] = {{0, 0, 0}, {1, 0, 0}, {0.7f, 0, 1.3f}, {-3.1f, 0, 4.9f}};
    std::vector<sl::RigidBody*> crates;
    for (const glm::vec3& at : spots)
        crates.push_back(&body("crate", at + glm::vec3(0, 0.52f, 0), 30.0f, {1, 1, 1}));
    for (int i = 0; i < 400; ++i) {
        for (sl::RigidBody* c : crates)
            c->wakeUp();
        step(1);
    }
    for (size_t i = 0; i < crates.size(); ++i) {
        EXPECT_NEAR(crates[i]->position().y, 0.5f, 0.003f) << "crate " << i;
        EXPECT_NEAR(crates[i]->position().x, spots[i].x, 0.01f) << "crate " << i;
        EXPECT_NEAR(crates[i]->position().z, spots[i].z, 0.01f) << "crate " << i;
        EXPECT_LT(glm::length(crates[i]->velocity()), 0.01f) << "crate " << i;
        EXPECT_GT(crates[i]->transform().up().y, 0.9999f) << "crate " << i;
    }
}

// A resting crate whose kept contacts must give way: pushed, its collider moved up inside it, the mesh lowered.
TEST_F(MeshRest, RestingCrateFollowsAPushAColliderMoveAndAMovedMesh) {
    sl::MeshCollider& mesh = gridMesh(*scene);
    sl::RigidBody& crate = body("crate", {0.3f, 0.52f, 0.3f}, 30.0f, {1, 1, 1});
    stepKeptAwake(crate, 200);
    ASSERT_NEAR(crate.position().y, 0.5f, 0.003f);

    // A sideways shove of 1 m/s: it slides (friction slows it) and comes to rest, still on the surface.
    crate.addForce({1, 0, 0}, sl::ForceMode::VelocityChange);
    stepKeptAwake(crate, 5);
    EXPECT_GT(crate.position().x, 0.35f);
    stepKeptAwake(crate, 200);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.003f);
    EXPECT_LT(glm::length(crate.velocity()), 0.01f);

    // The box moved 0.3 m up inside its object: the object sinks until the box stands on the surface again.
    crate.object().findComponent<sl::BoxCollider>()->setCenter({0, 0.3f, 0});
    stepKeptAwake(crate, 200);
    EXPECT_NEAR(crate.position().y, 0.2f, 0.003f);

    // The mesh lowered by 1 m: the crate falls onto it.
    mesh.transform().setPosition({0, -1, 0});
    mesh.refreshPose();
    stepKeptAwake(crate, 200);
    EXPECT_NEAR(crate.position().y, -0.8f, 0.003f);
}

} // namespace
