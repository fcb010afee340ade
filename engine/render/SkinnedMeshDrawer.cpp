/*
 * Checks a skinned mesh against the drawer's bone list and computes the matrices that pose it.
 * resolvedMesh caches its outcome by mesh name, and updatePalette relies on it before touching the
 * palette. Enabling and disabling add and remove the drawer in the shared RenderRegistry.
 */
#include "engine/render/SkinnedMeshDrawer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "RenderRegistry.h"

namespace sl {

SkinnedMeshDrawer::~SkinnedMeshDrawer() { registry::remove(RenderRegistry::instance().skinnedDrawers, this); }
void SkinnedMeshDrawer::onEnable() { registry::add(RenderRegistry::instance().skinnedDrawers, this); }
void SkinnedMeshDrawer::onDisable() { registry::remove(RenderRegistry::instance().skinnedDrawers, this); }

const MeshData* SkinnedMeshDrawer::resolvedMesh() {
    if (resolvedName_ == mesh && (resolved_ || failed_))
        return resolved_.get();
    resolvedName_ = mesh;
    resolved_.reset();
    // Failure is assumed until all checks pass, so the early return below leaves this name marked
    // as tried, and later calls neither look it up nor log again.
    failed_ = true;
    auto r = MeshLibrary::instance().get(mesh);
    std::string problem;
    if (!r)
        problem = r.error();
    else if (!(*r)->skinned())
        problem = "the mesh '" + mesh + "' has no joints and weights";
    else if ((*r)->inverseBind.size() != bones.size())
        problem = "the mesh has " + std::to_string((*r)->inverseBind.size()) + " bones, the field 'bones' lists " +
                  std::to_string(bones.size());
    else if (bones.size() > static_cast<size_t>(kMaxBones))
        problem = "more than " + std::to_string(kMaxBones) + " bones";
    if (!problem.empty()) {
        SL_LOG_ERROR("render", "object '" << object().path() << "', SkinnedMeshDrawer field 'mesh': " << problem);
        return nullptr;
    }
    resolved_ = *r;
    failed_ = false;
    // Starts at identity, which is what a bone keeps if it is missing from the first update on.
    palette_.assign(bones.size(), glm::mat4(1.0f));
    return resolved_.get();
}

int SkinnedMeshDrawer::updatePalette() {
    const MeshData* m = resolvedMesh();
    if (!m)
        return 0;
    const size_t n = palette_.size();
    // The inverse bind matrix takes a vertex from the mesh's bind pose into the bone's space, and
    // the bone's transform then takes it to world space.
    for (size_t i = 0; i < n; ++i) {
        const Transform* bone = bones[i].get();
        // A bone gone missing keeps its last matrix rather than folding the mesh to the origin.
        if (bone)
            palette_[i] = bone->localToWorld() * m->inverseBind[i];
    }
    return static_cast<int>(n);
}

} // namespace sl
