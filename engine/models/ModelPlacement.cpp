/*
 * Turns a model asset into live scene objects: a root, one object for each node reached from the
 * model's roots, and drawers on the nodes that carry parts. The overload taking a path loads the
 * asset and passes it to the one taking a model, returning a load error to its caller.
 * installModelServices registers that path and a clip source as callbacks; until it runs, neither
 * hook leads here.
 */
#include "engine/models/ModelPlacement.h"

#include "engine/anim/ClipLibrary.h"
#include "engine/data/SceneFile.h"
#include "engine/models/ModelAsset.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SkinnedMeshDrawer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
// Drops the directory and the last extension: "props/crate.v2.glb" gives "crate.v2". A leading dot
// does not count as an extension, so ".glb" stays whole.
std::string stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
} // namespace

SceneObject& placeModel(Scene& scene, const ModelAsset& model, const std::string& rootName, Transform* parent) {
    SceneObject& root = scene.createObject(rootName, parent);
    std::vector<SceneObject*> objects(model.nodes().size(), nullptr);
    // Parents before children: walk from the roots.
    std::vector<int> order = model.roots();
    // The list grows inside the loop, so it is walked by index with the size read again each pass;
    // push_back may reallocate and would invalidate iterators.
    for (size_t i = 0; i < order.size(); ++i) {
        const ModelNode& node = model.nodes()[static_cast<size_t>(order[i])];
        // A negative parent hangs the node on the placement's root. Otherwise the parent's entry
        // must already be filled, which the visiting order provides.
        Transform* p = node.parent < 0 ? &root.transform() : &objects[static_cast<size_t>(node.parent)]->transform();
        SceneObject& o = scene.createObject(node.name, p);
        o.transform().setLocalPosition(node.translation);
        o.transform().setLocalRotation(node.rotation);
        o.transform().setLocalScale(node.scale);
        objects[static_cast<size_t>(order[i])] = &o;
        for (int c : node.children)
            order.push_back(c);
    }
    // Drawers need a second pass because a skin may name any node as a joint, including one
    // created after the node that uses it.
    for (size_t i = 0; i < model.nodes().size(); ++i) {
        const ModelNode& node = model.nodes()[i];
        SceneObject* o = objects[i];
        if (!o)
            continue; // not under the model's scene
        for (int pi : node.parts) {
            const ModelPart& part = model.parts()[static_cast<size_t>(pi)];
            if (part.mesh->skinned() && node.skin >= 0) {
                auto& d = o->addComponent<SkinnedMeshDrawer>();
                d.setTypeName("SkinnedMeshDrawer");
                d.mesh = part.meshName;
                d.material = part.material;
                // Joint order is kept, and a joint without an object still takes a null slot, so
                // bone i keeps matching joint i.
                for (int j : model.skins()[static_cast<size_t>(node.skin)].joints)
                    d.bones.emplace_back(objects[static_cast<size_t>(j)] ? &objects[static_cast<size_t>(j)]->transform()
                                                                        : nullptr);
            } else {
                auto& d = o->addComponent<MeshDrawer>();
                d.setTypeName("MeshDrawer");
                d.mesh = part.meshName;
                d.material = part.material;
            }
        }
    }
    return root;
}

Result<SceneObject*> placeModel(Scene& scene, const std::string& assetPath, Transform* parent) {
    auto model = ModelAsset::load(assetPath);
    if (!model)
        return Error{model.error()};
    return &placeModel(scene, **model, stem(assetPath), parent);
}

void installModelServices() {
    setModelPlacer([](Scene& scene, const std::string& path, Transform* parent) {
        return placeModel(scene, path, parent);
    });
    ClipLibrary::setSource([](const std::string& path) -> Result<std::vector<std::shared_ptr<const AnimationClip>>> {
        auto model = ModelAsset::load(path);
        if (!model)
            return Error{model.error()};
        return (*model)->clips();
    });
}

} // namespace sl
