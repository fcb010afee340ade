#pragma once
// Tuning for an orbiting view around the vehicle. The level camera carries it so that scenes can set it, but
// none of its views orbits yet.
namespace game {

struct CameraOrbitSettings {
    float distance = 10.0f;          // m from the followed point
    float horizontalSpeed = 5.0f;    // degrees of turn per unit of horizontal pointer or stick input
    float verticalSpeed = 2.5f;      // degrees of tilt per unit of vertical pointer or stick input
    float distanceSpeed = 10.0f;     // m per unit of zoom input
    float minVerticalAngle = -20.0f; // degrees, lowest tilt
    float maxVerticalAngle = 80.0f;  // degrees, highest tilt
    float minDistance = 5.0f;        // m
    float maxDistance = 50.0f;       // m
    float orbitDamping = 4.0f;       // 1/s: fraction of the angle gap closed per second
    float distanceDamping = 4.0f;    // 1/s: fraction of the distance gap closed per second
};

} // namespace game
