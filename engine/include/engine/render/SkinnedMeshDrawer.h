#pragma once
// Draws a skinned mesh: each vertex follows up to four bones (scene objects) by its weights. The bones' world
// matrices times the mesh's inverse bind matrices make the bone palette, computed once a frame before drawing;
// the vertex shader blends it. The drawer's own pose does not matter: the bones place the mesh in the world.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {

class SkinnedMeshDrawer : public Component {
public:
    // The most bones one skinned mesh can follow (the size of the shader's bone palette).
    static constexpr int kMaxBones = 64;

    std::string mesh;                  // a mesh of the mesh library ("models/rider.glb#Body"), skinned
    std::vector<Ref<Transform>> bones; // one per entry of the mesh's inverse bind matrices, in that order
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    ~SkinnedMeshDrawer() override;
    void onEnable() override;
    void onDisable() override;

    // The mesh to draw (null, logged once, when `mesh` does not resolve to a skinned mesh that fits the bones).
    const MeshData* resolvedMesh();
    // Recomputes the palette from the bones' poses (no allocation once sized); returns the bone count.
    int updatePalette();
    const glm::mat4* palette() const { return palette_.data(); }

    int registryIndex_ = -1;

private:
    std::shared_ptr<const MeshData> resolved_;
    std::string resolvedName_;
    bool failed_ = false;
    std::vector<glm::mat4> palette_;
};

} // namespace sl
