#include "engine/anim/Ik.h"

#include <algorithm>
#include <cmath>

namespace sl::ik {

glm::quat fromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = from / lf, t = to / lt;
    const float d = glm::dot(f, t);
    if (d > 0.999999f)
        return glm::quat(1, 0, 0, 0);
    if (d < -0.999999f) { // half a turn about any axis across f
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

TwoBoneTurns solveTwoBone(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& target,
                          const glm::vec3& bendHint) {
    TwoBoneTurns out;
    const float l1 = glm::length(b - a), l2 = glm::length(c - b);
    glm::vec3 toTarget = target - a;
    float d = glm::length(toTarget);
    if (l1 < 1e-6f || l2 < 1e-6f)
        return out;
    if (d < 1e-6f) {
        toTarget = c - a;
        d = glm::length(toTarget);
        if (d < 1e-6f)
            return out;
    }
    const glm::vec3 u = toTarget / d;
    // Keep a hair inside the limits so the bend direction stays defined.
    d = std::clamp(d, std::abs(l1 - l2) + 1e-5f, l1 + l2 - 1e-5f);
    // The joint bends the way it bends in the pose, unless the pose bends it against the hint (an elbow
    // pointing up, a knee backwards): then, and where the pose's limb is straight, the hint decides.
    glm::vec3 v = (b - a) - u * glm::dot(b - a, u);
    const glm::vec3 hinted = bendHint - u * glm::dot(bendHint, u);
    if (glm::dot(v, v) < 1e-10f * l1 * l1 || glm::dot(v, hinted) < 0.0f)
        v = hinted;
    if (glm::dot(v, v) < 1e-12f)
        return out;
    v = glm::normalize(v);
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const glm::vec3 b2 = a + l1 * (cosA * u + sinA * v);
    const glm::vec3 c2 = a + d * u;
    out.root = fromTo(b - a, b2 - a);
    const glm::vec3 c1 = a + out.root * (c - a); // the end after the first turn
    out.middle = fromTo(c1 - b2, c2 - b2);
    return out;
}

glm::quat aim(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& target, float maxDegrees,
              float weight) {
    const glm::vec3 want = target - origin;
    if (glm::dot(want, want) < 1e-10f || weight <= 0.0f)
        return glm::quat(1, 0, 0, 0);
    glm::quat turn = fromTo(forward, want);
    const float angle = glm::angle(turn);
    const float maxRad = glm::radians(std::max(0.0f, maxDegrees));
    if (angle > maxRad && angle > 1e-6f)
        turn = glm::slerp(glm::quat(1, 0, 0, 0), turn, maxRad / angle);
    return glm::slerp(glm::quat(1, 0, 0, 0), turn, std::clamp(weight, 0.0f, 1.0f));
}

} // namespace sl::ik
