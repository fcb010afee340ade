/*
 * Keeps an environment listed in the shared RenderRegistry while it is enabled, and hands its sky,
 * ambient and fog settings out as a copied snapshot.
 */
#include "engine/render/SceneEnvironment.h"

#include "RenderRegistry.h"

namespace sl {

// Repeats the removal from onDisable, so that the registry holds no dangling pointer if
// destruction comes without it.
SceneEnvironment::~SceneEnvironment() { registry::remove(RenderRegistry::instance().environments, this); }
void SceneEnvironment::onEnable() { registry::add(RenderRegistry::instance().environments, this); }
void SceneEnvironment::onDisable() { registry::remove(RenderRegistry::instance().environments, this); }

EnvironmentSetup SceneEnvironment::environmentSetup() const {
    EnvironmentSetup e;
    e.ambientSky = ambientSky;
    e.ambientGround = ambientGround;
    e.skyTop = skyTop;
    e.skyHorizon = skyHorizon;
    e.skyGround = skyGround;
    e.fog = fog;
    e.fogColor = fogColor;
    e.fogStart = fogStart;
    e.fogEnd = fogEnd;
    return e;
}

} // namespace sl
