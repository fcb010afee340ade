/*
 * Registers enabled mesh drawers and turns their mesh name into mesh data through MeshLibrary,
 * keeping the result until the name changes.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "RenderRegistry.h"

namespace sl {

MeshDrawer::~MeshDrawer() { registry::remove(RenderRegistry::instance().meshDrawers, this); }
void MeshDrawer::onEnable() { registry::add(RenderRegistry::instance().meshDrawers, this); }
void MeshDrawer::onDisable() { registry::remove(RenderRegistry::instance().meshDrawers, this); }

// Recording the current name makes the given mesh stay in use until the field changes. Passing
// null makes the next resolvedMesh look the name up again.
void MeshDrawer::setMesh(std::shared_ptr<const MeshData> m) {
    resolved_ = std::move(m);
    resolvedName_ = mesh;
    failed_ = false;
}

const MeshData* MeshDrawer::resolvedMesh() {
    // The failed flag stops a bad name from being looked up and logged on each call.
    if (resolvedName_ != mesh || (!resolved_ && !failed_)) {
        resolvedName_ = mesh;
        auto r = MeshLibrary::instance().get(mesh);
        if (r) {
            resolved_ = *r;
            failed_ = false;
        } else {
            resolved_.reset();
            failed_ = true;
            SL_LOG_ERROR("render", "object '" << object().path() << "', MeshDrawer field 'mesh': " << r.error());
        }
    }
    return resolved_.get();
}

} // namespace sl
