#pragma once
// Small shared curves of the car components.
//
// Bias curve: B(x, b) = x^(-log2 b) for 0 < x < 1, so that B(0.5, b) = b; B(x, 0.5) = x (linear). Outside the
// open ranges: x ≤ 0 → 0, x ≥ 1 → 1, b ≤ 0 → 0, b ≥ 1 → 1. The exponent is ln(b) × -1.4427 (the rounded
// 1 / ln 2 the tuning values were made with). The context variant caches the exponent of the last bias used.
//
// Biased lerp: r = 1 - B(1 - |x|, 1 - b) for b > 0.5, else B(|x|, b); the sign of x is kept. Biases above 0.5
// bend the curve up (fast at first), below 0.5 down (slow at first).
namespace game {

struct BiasLerpContext {
    float lastBias = -1.0f;
    float lastExponent = 0.0f;
};

struct CommonTools {
    static float BiasRaw(float x, float bias);
    static float BiasWithContext(float x, float bias, BiasLerpContext& context);
    static float BiasedLerp(float x, float bias);
    static float BiasedLerp(float x, float bias, BiasLerpContext& context);
    // ln(1 + x): the length of a drawn velocity line for a speed x (m/s).
    static float Lin2Log(float x);
};

} // namespace game
