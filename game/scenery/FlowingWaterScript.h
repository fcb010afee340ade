#pragma once
// Scrolling water: the renderer's texture offset follows game time, (0, elapsed × scrollSpeed), so the
// picture slides along its second axis. A pause holds the offset where it was.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class MeshDrawer;
} // namespace sl

namespace game {

class FlowingWaterScript : public sl::Component {
public:
    float scrollSpeed = 0.5f;     // texture units per second
    sl::Ref<sl::MeshDrawer> rend; // found on the own object when created

    void onCreate() override;
    void onFrame() override;

private:
    double elapsed_ = 0.0; // s of game time since creation
};

void registerFlowingWaterScript(sl::TypeRegistry& registry);

} // namespace game
