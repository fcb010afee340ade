#pragma once
// Sunlight: parallel light travelling along its object's +z, with an optional shadow map over the part of the
// world in front of the camera. One directional light lights a frame: the one enabled last.
#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace sl {

class DirectionalLight : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f}; // RGB
    float intensity = 1.0f;              // multiplies the colour
    bool shadows = true;
    float shadowDistance = 80.0f;        // metres ahead of the camera that get shadows
    float shadowStrength = 0.7f;         // 0 … 1: the share of this light a shadow takes away
    int shadowResolution = 2048;         // texels per side of the shadow map

    ~DirectionalLight() override;
    void onEnable() override;
    void onDisable() override;

    LightSetup lightSetup() const;

    int registryIndex_ = -1;
};

} // namespace sl
