#pragma once
// Tuning of the chase view: where the camera sits behind the followed point and how fast it turns and climbs.
namespace game {

struct CameraSmoothFollowSettings {
    float distance = 10.0f;        // m behind the followed point, measured flat
    float height = 5.0f;           // m above the followed point
    float viewHeightRatio = 0.5f;  // the camera looks at a point height x this above the followed point (ratio)
    float heightDamping = 2.0f;    // 1/s: fraction of the height gap closed per second
    float rotationDamping = 3.0f;  // 1/s: fraction of the heading gap closed per second
    bool followVelocity = true;    // turn toward the direction of travel rather than the followed point's heading
    float velocityDamping = 5.0f;  // 1/s: how fast the smoothed travel direction follows the measured one
};

} // namespace game
