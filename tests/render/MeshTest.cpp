// Built-in shapes and meshes from data.
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace sl {
namespace {

// Checks mesh data without drawing it: the built-in shapes, meshes parsed from JSON, and the
// library that hands out meshes by name. The shapes are run from a table of makers and expected
// sizes, and their winding is compared with their normals. The JSON tests cover both the values
// filled in when fields are left out and the wording of errors for bad input. None of this needs a
// GL context, so these are plain tests without a fixture.
struct Shape {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 extent; // full size of the bounds
};

TEST(Mesh, PrimitivesFaceOutwardAndFitTheirStatedSize) {
    const Shape shapes[] = {
        {"box", [] { return primitives::box(); }, {1, 1, 1}},
        {"cylinder", [] { return primitives::cylinder(); }, {1, 1, 1}},
        {"sphere", [] { return primitives::sphere(); }, {1, 1, 1}},
        {"capsule", [] { return primitives::capsule(); }, {1, 2, 1}},
        {"ramp", [] { return primitives::ramp(); }, {1, 1, 1}},
        {"ring", [] { return primitives::ring(); }, {1, 1, 0.2f}},
    };
    for (const Shape& s : shapes) {
        const MeshData m = s.make();
        SCOPED_TRACE(s.name);
        // An empty index list would pass the multiple-of-three check below and skip the triangle
        // loop, so it ends the test here.
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        EXPECT_EQ(m.normals.size(), m.positions.size());
        EXPECT_EQ(m.uvs.size(), m.positions.size());
        EXPECT_NE(m.id, 0u);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(m.boundsMax[a] - m.boundsMin[a], s.extent[a], 1e-4f) << "axis " << a;
        // Each real triangle's face points the way of its normals, and (for shapes that are convex or, for the
        // ring, locally so) away from the solid: the drawing code culls the other side.
        int faced = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            // The cross product follows the order of the indices, so swapping two of them flips
            // its sign. That makes it a test of winding, independent of the stored normals.
            const glm::vec3 f = glm::cross(b - a, c - a);
            if (glm::length(f) < 1e-7f)
                continue; // the poles of round shapes
            // The sum is left unnormalised because only the sign of the dot product matters. Using
            // all three corners lets smooth shapes pass, where a single vertex normal differs from
            // the face.
            const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            EXPECT_GT(glm::dot(f, n), 0.0f) << "triangle " << t / 3;
            ++faced;
        }
        // Guards against a shape made up of degenerate triangles, which would skip every check in
        // the loop.
        EXPECT_GT(faced, 0);
    }
    // Flat shapes: the plane faces up, the quad faces a camera looking along +z.
    const MeshData plane = primitives::plane(), quad = primitives::quad();
    // Looks at the first triangle only and returns its unit normal from the winding. A camera
    // looking along +z sees faces whose normal points back at it, hence the -1 in z for the quad.
    const auto facing = [](const MeshData& m) {
        return glm::normalize(glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                                         m.positions[m.indices[2]] - m.positions[m.indices[0]]));
    };
    EXPECT_NEAR(facing(plane).y, 1.0f, 1e-6f);
    EXPECT_NEAR(facing(quad).z, -1.0f, 1e-6f);
}

TEST(Mesh, FromDataComputesWhatIsLeftOut) {
    const auto doc = nlohmann::json::parse(R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,2,1]})");
    auto r = meshFromJson(doc, "meshes/tri.json");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->triangleCount(), 1u);
    // cross((0,0,1), (1,0,0)) = (0, 1, 0): the triangle faces up and so do its computed normals.
    for (const auto& n : r->normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    // Texture coordinates are filled in as well, one for each of the three positions, so the
    // arrays stay the same length.
    EXPECT_EQ(r->uvs.size(), 3u);
    EXPECT_TRUE(r->colors.empty()); // no vertex colours: the material colour alone
    EXPECT_EQ(r->boundsMax, glm::vec3(1, 0, 1));

    const auto coloured = meshFromJson(nlohmann::json::parse(
        R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,2,1], "colors": [1,0,0,1, 0,1,0,1, 0,0,1,0.5]})"),
                                       "meshes/tri.json");
    ASSERT_TRUE(coloured.ok()) << coloured.error();
    // The twelve numbers make three RGBA colours, so the third vertex takes numbers 8 to 11.
    EXPECT_EQ(coloured->colors[2], glm::vec4(0, 0, 1, 0.5f));
}

TEST(Mesh, FromDataNamesTheFileAndFieldOfAFault) {
    // Entries in the expected messages count from zero. In the second case two positions allow the
    // indices 0 and 1, so the value 2 at entry 2 is the fault. For colours the entry counts single
    // numbers, not vertices: "x" is entry 2 of the first colour.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"positions": [0,0,0]})", "'indices' is missing"},
        {R"({"positions": [0,0,0, 1,0,0], "indices": [0,1,2]})", "field 'indices', entry 2"},
        {R"({"positions": [0,0], "indices": []})", "field 'positions'"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "normals": [0,1,0]})", "field 'normals'"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "uvs": [0,0]})", "field 'uvs'"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "colors": [1,1,1]})", "field 'colors'"},
        {R"({"positions": [0,0,0], "indices": [], "colors": [1,1,"x",1]})", "field 'colors', entry 2"},
        {R"({"positions": [0,"a",0], "indices": []})", "entry 1 is not a number"},
        {R"([1, 2])", "one object"},
    };
    for (const auto& c : cases) {
        auto r = meshFromJson(nlohmann::json::parse(c.json), "meshes/bad.json");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().find("meshes/bad.json"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
}

TEST(Mesh, LibrarySharesShapesAndExplainsUnknownNames) {
    auto a = MeshLibrary::instance().get("cylinder");
    auto b = MeshLibrary::instance().get("cylinder");
    ASSERT_TRUE(a.ok() && b.ok());
    // The same pointer, not just equal data: a shape asked for twice is one shared mesh.
    EXPECT_EQ(a->get(), b->get());
    auto bad = MeshLibrary::instance().get("cylindre");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("cylindre"), std::string::npos);
    // This name leads to an attempt to open a file, so its error differs from that of a misspelt
    // shape.
    auto missing = MeshLibrary::instance().get("meshes/none.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
}

} // namespace
} // namespace sl
