#pragma once
// A 3D model read from a glTF 2.0 binary (.glb): its node hierarchy, meshes with their materials, skins and
// animation clips. Loaded once per path and shared; placing it in a scene (ModelPlacement.h) makes scene objects.
//
// What is kept of the file: node names and local poses (translation, rotation, scale, or a matrix taken apart);
// per mesh primitive (triangles only) the positions, normals (computed when absent), first UVs, first vertex
// colours and, with a skin, four joints and weights a vertex; the primitive's material as our Material (base
// colour factor; metallic and roughness have no counterpart in our shading and are dropped, emissive is kept);
// skins as joint nodes and inverse bind matrices; animations as clips whose channels name their node by its path.
// Axes: glTF's y up and its right-handed frame meet ours (x right, y up, z forward) by mirroring x; the loader
// does that, so a model faces +z in both.
// Bad files are errors naming the file: the header and the JSON chunk are checked first, and the JSON is read
// with the asset JSON limits (objects and lists nested at most 64 deep) before the glTF reader, which recurses
// once per level of free-form values such as "extras", sees it.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sl {

struct ModelPart {
    std::string meshName;                 // the mesh's name in the mesh library ("models/rider.glb#Body")
    std::shared_ptr<const MeshData> mesh; // registered there
    Material material;
};

struct ModelNode {
    std::string name;
    int parent = -1;              // index into nodes, −1 for a root of the model's scene
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<int> parts;       // indices into parts (one per primitive of the node's mesh)
    int skin = -1;                // index into skins
    std::string path;             // names from the model's root ("root/Hips")
};

struct ModelSkin {
    std::vector<int> joints; // node indices, in the order of the inverse bind matrices
};

class ModelAsset {
public:
    // Reads "models/NAME.glb" (relative to the asset directory); cached by path.
    static Result<std::shared_ptr<const ModelAsset>> load(const std::string& assetPath);
    // Reads a .glb from memory; `name` is used in messages and in the mesh library names.
    static Result<std::shared_ptr<const ModelAsset>> fromMemory(const std::vector<unsigned char>& bytes,
                                                                const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<ModelPart>& parts() const { return parts_; }
    const std::vector<ModelSkin>& skins() const { return skins_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    const AnimationClip* findClip(const std::string& name) const;
    int findNode(const std::string& path) const;

private:
    friend struct GltfReader;
    std::string name_;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::vector<ModelPart> parts_;
    std::vector<ModelSkin> skins_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

} // namespace sl
