#pragma once
// The shop camera: orbits the vehicle on show when the player drags one finger (or the mouse) across the
// screen, with momentum that dies away, and keeps clear of anything on `Layermask` between it and the target.
//
// After every frame, with axis = pointer pixels moved this frame x kPointerAxisPerPixel:
//   velocityX += xSpeed * axisX * distance * 0.02;  velocityY += ySpeed * axisY * 0.02   (one moving pointer)
//   rotationYAxis += velocityX;  rotationXAxis -= velocityY, wrapped into -360 ... 360, clamped to the limits
//   rotation = Euler(rotationXAxis, rotationYAxis, 0)
//   distance = clamp(distance - 5 * scroll, distanceMin, distanceMax), less the hit distance of a line cast
//   position = rotation * (0, 0, -distance) + target position
//   velocityX, velocityY -> 0 by lerp with factor frame time * smoothTime
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class DragMouseOrbit : public sl::Component {
public:
    sl::Ref<sl::Transform> target;
    float distance = 5.0f;    // m from the target
    float xSpeed = 120.0f;    // degrees per axis unit and metre of distance
    float ySpeed = 120.0f;    // degrees per axis unit
    float yMinLimit = -20.0f; // degrees of pitch
    float yMaxLimit = 80.0f;  // degrees of pitch
    float distanceMin = 0.5f; // m
    float distanceMax = 15.0f; // m
    float smoothTime = 2.0f;  // 1/s: how fast the spin dies away
    int Layermask = 0;        // bits of the layers the camera keeps clear of (0: none)
    float rotationYAxis = 0.0f, rotationXAxis = 0.0f; // degrees
    float velocityX = 0.0f, velocityY = 0.0f;         // degrees per frame
    int currnt = 0; // the vehicle on show when the camera was created

    // Pointer axis units per pixel of movement (a 20-pixel move is one unit).
    static constexpr float kPointerAxisPerPixel = 0.05f;

    void onCreate() override;
    void onAfterFrame() override;

    static float clampAngle(float angle, float min, float max);
};

void registerDragMouseOrbit(sl::TypeRegistry& registry);

} // namespace game
