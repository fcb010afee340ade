#pragma once
// Gathers what the live render components of all running scenes ask to draw into DrawLists, and the views of
// the live cameras in drawing order. Reuses its storage, so a steady scene allocates nothing per frame.
#include <vector>

#include "engine/render/DrawList.h"

namespace sl {

class Camera;

class SceneDrawCollector {
public:
    // Fills the lists (items, decals, light, environment) from the live components.
    void collect(DrawLists& lists);
    // The live, enabled cameras sorted by order (stable).
    const std::vector<Camera*>& cameras();

private:
    std::vector<Camera*> cameras_;
};

// Live render components, registered by their enable hooks. Not for game code.
class MeshDrawer;
class SkinnedMeshDrawer;
class DirectionalLight;
class SceneEnvironment;
class DecalBatch;
struct RenderRegistry {
    std::vector<Camera*> cameras;
    std::vector<MeshDrawer*> meshDrawers;
    std::vector<SkinnedMeshDrawer*> skinnedDrawers;
    std::vector<DirectionalLight*> lights;
    std::vector<SceneEnvironment*> environments;
    std::vector<DecalBatch*> decalBatches;
    static RenderRegistry& instance();
};

} // namespace sl
