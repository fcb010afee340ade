#pragma once
// A camera: looks along its object's +z with +y up. Every enabled camera on an active object draws, in
// increasing `order` (equal orders in the order they were enabled), into its part of the screen.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace sl {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // degrees, vertical
    float nearPlane = 0.3f;      // metres
    float farPlane = 1000.0f;    // metres
    int order = 0;               // lower orders draw first; a later camera draws over an earlier one
    ClearMode clearMode = ClearMode::Sky;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f}; // RGBA for ClearMode::Color
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};       // x, y, width, height as fractions of the screen
    bool orthographic = false;
    float orthographicHalfHeight = 5.0f; // metres from the middle to the top edge, orthographic only

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    // The main camera: the first live camera on an object tagged "MainCamera", else on an object named
    // "MainCamera"; null when there is none.
    static Camera* main();

    ViewSetup viewSetup() const;
    // A world point in screen pixels (origin bottom-left) with its distance in front of the camera (metres,
    // negative behind it), for a screen of this size.
    glm::vec3 worldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;
    // The ray through a screen pixel (origin bottom-left): its start on the near plane and its unit direction.
    void screenPointToRay(const glm::vec2& screen, int screenWidth, int screenHeight, glm::vec3& origin,
                          glm::vec3& direction) const;

    int registryIndex_ = -1;     // place in the renderer's list of live cameras
    uint64_t enableSerial_ = 0;  // when it was last enabled, for the drawing order of equal orders
};

} // namespace sl
