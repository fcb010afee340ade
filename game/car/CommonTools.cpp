/*
 * Computes the bias curves and the logarithm the car components share, as functions whose only
 * stored state is the exponent in a caller's BiasLerpContext.
 */
#include "game/car/CommonTools.h"

#include <cmath>

namespace game {

namespace {
constexpr float kInvLn2 = -1.4427f;
}

float CommonTools::BiasRaw(float x, float bias) {
    if (x <= 0.0f)
        return 0.0f;
    if (x >= 1.0f)
        return 1.0f;
    if (bias <= 0.0f)
        return 0.0f;
    if (bias >= 1.0f)
        return 1.0f;
    if (bias == 0.5f)
        return x;
    // For bias 0.25 the exponent is about -1.386 * -1.4427 = 2, so x = 0.5 gives 0.25.
    return std::pow(x, std::log(bias) * kInvLn2);
}

float CommonTools::BiasWithContext(float x, float bias, BiasLerpContext& context) {
    if (x <= 0.0f)
        return 0.0f;
    if (x >= 1.0f)
        return 1.0f;
    if (context.lastBias == bias)
        return std::pow(x, context.lastExponent);
    if (bias <= 0.0f)
        return 0.0f;
    if (bias >= 1.0f)
        return 1.0f;
    if (bias == 0.5f)
        return x;
    context.lastExponent = std::log(bias) * kInvLn2;
    context.lastBias = bias;
    return std::pow(x, context.lastExponent);
}

float CommonTools::BiasedLerp(float x, float bias) {
    // With x = 0.5 and bias 0.75 this is 1 - B(0.5, 0.25) = 0.75.
    const float r = bias > 0.5f ? 1.0f - BiasRaw(1.0f - std::fabs(x), 1.0f - bias) : BiasRaw(std::fabs(x), bias);
    return x < 0.0f ? -r : r;
}

float CommonTools::BiasedLerp(float x, float bias, BiasLerpContext& context) {
    // The context remembers the mirrored bias here, so 0.25 and 0.75 share one cached exponent.
    const float r = bias > 0.5f ? 1.0f - BiasWithContext(1.0f - std::fabs(x), 1.0f - bias, context)
                                : BiasWithContext(std::fabs(x), bias, context);
    return x < 0.0f ? -r : r;
}

float CommonTools::Lin2Log(float x) { return std::log(1.0f + x); }

} // namespace game
