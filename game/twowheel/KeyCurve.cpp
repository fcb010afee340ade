/*
 * Evaluates a keyed curve by finding the two keys around a time and blending their values and
 * tangents, and registers the curve's record types.
 */
#include "game/twowheel/KeyCurve.h"

#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace game {

float KeyCurve::evaluate(float t) const {
    // No keys gives 0; a NaN or infinite t gives the first key's value, even for plus infinity.
    if (keys.empty() || !std::isfinite(t))
        return keys.empty() ? 0.0f : keys.front().value;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // Past the two end checks t lies strictly inside the key range, so at least two keys exist and
    // keys[i - 1] is valid.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t)
        ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float d = b.time - a.time;
    if (d <= 0.0f)
        return b.value;
    // Keys (0, 20) and (4, 10) with flat tangents at t = 1 give u = 0.25 and 0.84375 × 20 +
    // 0.15625 × 10 = 18.4375.
    const float u = (t - a.time) / d;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * d * a.outTangent + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * d * b.inTangent;
}

void registerKeyCurve(sl::TypeRegistry& r) {
    if (r.findRecord(typeid(KeyCurve)))
        return;
    r.record<CurveKey>("CurveKey")
        .field("time", &CurveKey::time)
        .field("value", &CurveKey::value)
        .field("inTangent", &CurveKey::inTangent, "value per unit of time")
        .field("outTangent", &CurveKey::outTangent, "value per unit of time");
    r.record<KeyCurve>("KeyCurve").field("keys", &KeyCurve::keys);
}

} // namespace game
