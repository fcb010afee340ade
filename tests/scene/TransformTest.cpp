// The axis and rotation conventions the components' formulas rely on, and the hierarchy.
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, RotationConventions) {
    // A positive turn about x lowers the nose; about y turns right (heading atan2(x, z)).
    expectNear(sl::eulerToQuat({30, 0, 0}) * glm::vec3(0, 0, 1), {0, -0.5f, 0.8660254f});
    expectNear(sl::eulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Yaw outermost: pitch is about the yawed x axis.
    expectNear(sl::eulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Roll is applied first: it takes +x to +y, which the yaw about y then leaves alone. The other
    // order would give -z.
    expectNear(sl::eulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // lookRotation turns +z to the direction.
    expectNear(sl::lookRotation({1, 0, 1}) * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
}

TEST(Transform, EulerAnglesReadBackIn0To360) {
    struct Case {
        glm::vec3 in, out;
    };
    // No pitch here is 90 or 270, where yaw and roll turn about the same axis and the input angles
    // could not be read back.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{-10, 0, 0}, {350, 0, 0}},     {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}},   {{0, 0, -45}, {0, 0, 315}},     {{350, 720, 10}, {350, 0, 10}},
        {{45, 200, 300}, {45, 200, 300}},
    };
    for (const Case& c : cases) {
        const glm::vec3 e = sl::quatToEuler(sl::eulerToQuat(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Compares round the circle: 359.995 against an expected 0 differs by 359.995, and the
            // smaller of that and its complement, 0.005, passes.
            const float d = std::fmod(std::abs(e[i] - c.out[i]), 360.0f);
            EXPECT_LT(std::min(d, 360.0f - d), 1e-2f) << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", "
                                                      << c.in.z << ")";
        }
    }
}

TEST(Transform, HierarchyWorldPoseAndReparenting) {
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("T");
    auto& parent = scene.createObject("P");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = scene.createObject("C", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to
    // (2, 0, 0), and the parent's position makes it (12, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    child.transform().setPosition({10, 5, 0});
    // The same steps undone: the offset from the parent is (0, 5, 0), the yaw leaves it alone, and
    // the scale of 2 halves it.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});

    child.transform().setParent(nullptr); // keeps the world pose
    expectNear(child.transform().position(), {10, 5, 0});
    // The child's local scale was 1 under a parent scaled by 2; without the parent it has to carry
    // that factor itself.
    expectNear(child.transform().localScale(), {2, 2, 2});
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_EQ(child.transform().parent(), nullptr);
}

} // namespace
