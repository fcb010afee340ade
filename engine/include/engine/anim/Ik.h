#pragma once
// Inverse kinematics on world poses: small stateless solvers that the animation controller's IK pass runs after
// the layers have posed the skeleton.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl::ik {

// The shortest rotation that turns direction `from` into direction `to` (both non-zero).
glm::quat fromTo(const glm::vec3& from, const glm::vec3& to);

// Two-bone chain: root a (shoulder, hip), middle b (elbow, knee), end c (wrist, ankle), all world positions.
// Returns the world-space turns to apply to the root bone and then (after the first turn has moved b and c)
// to the middle bone, so that c reaches `target`:
//   d = |target − a| is held within [|l₁ − l₂|, l₁ + l₂] (a goal out of reach makes the limb straight towards it,
//   a goal too near folds it as far as the lengths allow); the angle at a from the law of cosines,
//   cos α = (l₁² + d² − l₂²) / (2 l₁ d), puts b' = a + l₁ (cos α · u + sin α · v), u the unit direction to the
//   target and v the unit part of the current (b − a) across u, so the joint keeps bending the way it bent (the
//   elbow never flips). `bendHint` gives v when the limb is straight.
struct TwoBoneTurns {
    glm::quat root{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat middle{1.0f, 0.0f, 0.0f, 0.0f};
};
TwoBoneTurns solveTwoBone(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& target,
                          const glm::vec3& bendHint);

// Aim: the world turn that points `forward` (a unit direction) at `target` from `origin`, limited to
// `maxDegrees` and scaled by `weight` (0 … 1).
glm::quat aim(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& target, float maxDegrees,
              float weight);

} // namespace sl::ik
