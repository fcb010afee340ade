#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace sl {

void AnimationClip::finish() {
    duration = 0.0f;
    for (const ClipChannel& c : channels)
        if (!c.times.empty())
            duration = std::max(duration, c.times.back());
}

glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

glm::vec4 sampleChannel(const ClipChannel& c, float t) {
    const size_t n = std::min(c.times.size(), c.values.size());
    if (n == 0)
        return c.property == ClipChannel::Property::Scale ? glm::vec4(1.0f)
               : c.property == ClipChannel::Property::Rotation ? glm::vec4(0, 0, 0, 1)
                                                                : glm::vec4(0.0f);
    if (t <= c.times[0] || n == 1)
        return c.values[0];
    if (t >= c.times[n - 1])
        return c.values[n - 1];
    const size_t k1 = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.begin() + n, t) - c.times.begin());
    const size_t k0 = k1 - 1;
    if (c.interpolation == ClipChannel::Interpolation::Step)
        return c.values[k0];
    const float span = c.times[k1] - c.times[k0];
    const float u = span > 0.0f ? (t - c.times[k0]) / span : 0.0f;
    if (c.property != ClipChannel::Property::Rotation)
        return glm::mix(c.values[k0], c.values[k1], u);
    const glm::quat q = glm::slerp(toQuat(c.values[k0]), toQuat(c.values[k1]) *
                                   (glm::dot(toQuat(c.values[k0]), toQuat(c.values[k1])) < 0.0f ? -1.0f : 1.0f), u);
    const glm::quat r = glm::normalize(q);
    return glm::vec4(r.x, r.y, r.z, r.w);
}

} // namespace sl
