/*
 * Lists the component with the renderer while it is enabled and finds its mesh by name on demand.
 * The destructor also unlists it; a second removal does nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "RenderRegistry.h"

namespace sl {

MeshRenderer::~MeshRenderer() { registry::remove(RenderRegistry::instance().meshRenderers, this); }
void MeshRenderer::onEnable() { registry::add(RenderRegistry::instance().meshRenderers, this); }
void MeshRenderer::onDisable() { registry::remove(RenderRegistry::instance().meshRenderers, this); }

void MeshRenderer::setMesh(std::shared_ptr<const MeshData> m) {
    resolved_ = std::move(m);
    resolvedName_ = mesh;
    failed_ = false;
}

const MeshData* MeshRenderer::resolvedMesh() {
    // Looks up again when the name changed or nothing is held yet; `failed_` stops a missing mesh
    // from being searched and logged on each call.
    if (resolvedName_ != mesh || (!resolved_ && !failed_)) {
        resolvedName_ = mesh;
        auto r = MeshLibrary::instance().get(mesh);
        if (r) {
            resolved_ = *r;
            failed_ = false;
        } else {
            resolved_.reset();
            failed_ = true;
            SL_LOG_ERROR("render", "object '" << object().path() << "', MeshRenderer field 'mesh': " << r.error());
        }
    }
    return resolved_.get();
}

} // namespace sl
