#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace sl {

void AnimationClip::finish() {
    duration = 0.0f;
    for (ClipChannel& c : channels) {
        if (c.times.empty())
            continue;
        duration = std::max(duration, c.times.back());
        // A channel that holds one value throughout (exported scales, most bones' translations) keeps one key:
        // sampling it costs nothing then.
        bool constant = true;
        for (const glm::vec4& v : c.values)
            if (glm::any(glm::greaterThan(glm::abs(v - c.values[0]), glm::vec4(1e-6f))))
                constant = false;
        if (constant && c.values.size() > 1) {
            c.times.resize(1);
            c.values.resize(1);
        }
    }
}

glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

glm::vec4 sampleChannel(const ClipChannel& c, float t) {
    const size_t n = std::min(c.times.size(), c.values.size());
    if (n == 0)
        return c.property == ClipChannel::Property::Scale ? glm::vec4(1.0f)
               : c.property == ClipChannel::Property::Rotation ? glm::vec4(0, 0, 0, 1)
                                                                : glm::vec4(0.0f);
    // Written so that a time that is not a number gets the first key, and key times that are not numbers
    // (a clip made in code; the loader refuses them) never index past the last key.
    if (!(t > c.times[0]) || n == 1)
        return c.values[0];
    if (t >= c.times[n - 1])
        return c.values[n - 1];
    const size_t k1 = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.begin() + n, t) - c.times.begin());
    if (k1 >= n)
        return c.values[n - 1];
    const size_t k0 = k1 - 1;
    if (c.interpolation == ClipChannel::Interpolation::Step)
        return c.values[k0];
    const float span = c.times[k1] - c.times[k0];
    const float u = span > 0.0f ? (t - c.times[k0]) / span : 0.0f;
    if (c.property != ClipChannel::Property::Rotation)
        return glm::mix(c.values[k0], c.values[k1], u);
    const glm::quat q0 = toQuat(c.values[k0]);
    glm::quat q1 = toQuat(c.values[k1]);
    float d = glm::dot(q0, q1);
    if (d < 0.0f) { // the shorter arc
        q1 = -q1;
        d = -d;
    }
    // Keys a few degrees apart (every baked clip): the normalised lerp stays within 0.05° of the arc and saves
    // the arc cosine; keys further apart get the true spherical interpolation.
    const glm::quat r = d > 0.995f ? glm::normalize(q0 * (1.0f - u) + q1 * u) : glm::normalize(glm::slerp(q0, q1, u));
    return glm::vec4(r.x, r.y, r.z, r.w);
}

} // namespace sl
