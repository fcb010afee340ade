#pragma once
// A clip: key frames of bones' local translation, rotation and scale over time. Channels name their bone by its
// path of names from the model's root ("root/Hips/Spine"); a controller binds them to the scene objects of a
// placed model.
//
// Sampling at time t (seconds): the keys k and k + 1 around t give u = (t − tₖ) / (tₖ₊₁ − tₖ); translation and
// scale are lerp(vₖ, vₖ₊₁, u), rotation is slerp(qₖ, qₖ₊₁, u) along the shorter arc (for keys less than about 11°
// apart the normalised lerp, within 0.05° of it). Before the first key the first
// value holds, after the last key the last. Step channels keep vₖ until tₖ₊₁.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

struct ClipChannel {
    enum class Property { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step };
    std::string bone; // path from the model's root
    Property property = Property::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;      // seconds, rising
    std::vector<glm::vec4> values; // xyz for translation and scale; quaternion (x, y, z, w) for rotation
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f; // seconds: the last key of any channel
    std::vector<ClipChannel> channels;

    // Sets duration from the channels' keys.
    void finish();
};

// The value of one channel at `seconds` (clamped to its keys). Rotations come back normalised as (x, y, z, w).
glm::vec4 sampleChannel(const ClipChannel& channel, float seconds);
glm::quat toQuat(const glm::vec4& xyzw);

} // namespace sl
