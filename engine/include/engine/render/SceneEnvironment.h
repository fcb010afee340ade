#pragma once
// A scene's surroundings: ambient light (from the sky above and the ground below), the sky gradient that
// cameras clearing to the sky show, and distance fog. The one enabled last applies; without any the renderer
// uses the defaults of EnvironmentSetup.
#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace sl {

class SceneEnvironment : public Component {
public:
    // Colours are RGB, 0 … 1.
    glm::vec3 ambientSky = EnvironmentSetup{}.ambientSky;       // ambient light on faces turned up
    glm::vec3 ambientGround = EnvironmentSetup{}.ambientGround; // ambient light on faces turned down
    glm::vec3 skyTop = EnvironmentSetup{}.skyTop;               // straight up
    glm::vec3 skyHorizon = EnvironmentSetup{}.skyHorizon;
    glm::vec3 skyGround = EnvironmentSetup{}.skyGround;         // below the horizon
    bool fog = true;
    glm::vec3 fogColor = EnvironmentSetup{}.fogColor;           // usually the horizon's colour
    float fogStart = EnvironmentSetup{}.fogStart;               // metres from the camera where fog begins
    float fogEnd = EnvironmentSetup{}.fogEnd;                   // metres where nothing but fog is seen

    ~SceneEnvironment() override;
    void onEnable() override;
    void onDisable() override;

    EnvironmentSetup environmentSetup() const;

    int registryIndex_ = -1;
};

} // namespace sl
