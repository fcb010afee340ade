/*
 * Registers enabled directional lights for the renderer and copies their settings into a
 * LightSetup on request. The direction comes from the transform's forward axis, so only the
 * object's orientation matters, not its position. Later changes need a fresh lightSetup call.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/scene/SceneObject.h"
#include "RenderRegistry.h"

namespace sl {

DirectionalLight::~DirectionalLight() { registry::remove(RenderRegistry::instance().lights, this); }
void DirectionalLight::onEnable() { registry::add(RenderRegistry::instance().lights, this); }
void DirectionalLight::onDisable() { registry::remove(RenderRegistry::instance().lights, this); }

LightSetup DirectionalLight::lightSetup() const {
    LightSetup l;
    l.present = true;
    l.direction = transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.shadows = shadows;
    l.shadowDistance = shadowDistance;
    l.shadowStrength = shadowStrength;
    l.shadowResolution = shadowResolution;
    return l;
}

} // namespace sl
