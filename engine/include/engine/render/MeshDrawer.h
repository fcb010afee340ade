#pragma once
// Draws a mesh with its own material at its object's pose. Change `material` at any time (a wheel tint, a
// fading mark): it is read every frame. Renderers that share a mesh and texture draw together in one instanced
// call whatever their colours.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace sl {

class MeshDrawer : public Component {
public:
    // A built-in shape ("box", "plane", "quad", "cylinder", "sphere", "capsule", "ramp", "ring") or a mesh file
    // ("meshes/track.json"); see MeshLibrary.
    std::string mesh = "box";
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    ~MeshDrawer() override;
    void onEnable() override;
    void onDisable() override;

    // A mesh made in code; replaces the named one until `mesh` changes.
    void setMesh(std::shared_ptr<const MeshData> mesh);
    // The mesh to draw, resolved from `mesh` when it changed (null, with the error logged once, when it does
    // not resolve).
    const MeshData* resolvedMesh();

    int registryIndex_ = -1;

private:
    std::shared_ptr<const MeshData> resolved_;
    std::string resolvedName_;
    bool failed_ = false;
};

} // namespace sl
