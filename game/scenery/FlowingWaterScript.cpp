/*
 * Slides a material's texture by an offset worked out anew each frame from the summed time, and
 * registers the component.
 */
#include "game/scenery/FlowingWaterScript.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/MeshDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace game {

void FlowingWaterScript::onCreate() {
    rend = sl::Ref<sl::MeshDrawer>(object().findComponent<sl::MeshDrawer>());
}

void FlowingWaterScript::onFrame() {
    elapsed_ += time().delta();
    // The offset comes from the total, so 10 s at 0.5 gives 5, and changing scrollSpeed while
    // running makes the picture jump.
    if (rend)
        rend->material.textureOffset = glm::vec2(0.0f, static_cast<float>(elapsed_) * scrollSpeed);
}

void registerFlowingWaterScript(sl::TypeRegistry& r) {
    r.component<FlowingWaterScript>("FlowingWaterScript")
        .field("scrollSpeed", &FlowingWaterScript::scrollSpeed, "texture units/s")
        .field("rend", &FlowingWaterScript::rend);
}

} // namespace game
