#pragma once
// A curve through keys (time, value) with a tangent on each side, evaluated as a cubic Hermite spline between
// neighbouring keys and held constant before the first and after the last key. Scene files write it as
// { "keys": [ { "time": 0, "value": 20, "inTangent": 0, "outTangent": 0 }, ... ] }, keys in rising time.
//
// Between keys k0 and k1 with u = (t - t0) / (t1 - t0) and span d = t1 - t0:
//     y = h00(u)·v0 + h10(u)·d·m0 + h01(u)·v1 + h11(u)·d·m1
//     h00 = 2u³ - 3u² + 1, h10 = u³ - 2u² + u, h01 = -2u³ + 3u², h11 = u³ - u²
// with m0 = k0.outTangent and m1 = k1.inTangent (value per unit of time).
#include <vector>

namespace sl {
class TypeRegistry;
}

namespace game {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

struct KeyCurve {
    std::vector<CurveKey> keys;

    float evaluate(float t) const;
};

void registerKeyCurve(sl::TypeRegistry& registry);

} // namespace game
