/*
 * Turns the registered scene components into flat lists for drawing. The collector walks the
 * shared RenderRegistry, drops what is not live or has no usable mesh, and copies the remaining
 * state into DrawLists. Light and environment are single values, so one live entry is picked for
 * each. Cameras are gathered by a separate call into a list that the collector keeps.
 */
#include "engine/render/SceneDrawCollector.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalBatch.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/render/SkinnedMeshDrawer.h"
#include "engine/render/TextureFiles.h"
#include "engine/scene/SceneObject.h"

namespace sl {

// Built on the first call, so a component can register itself without depending on the order in
// which source files initialise their statics.
RenderRegistry& RenderRegistry::instance() {
    static RenderRegistry registry;
    return registry;
}

namespace {

// The name is recorded before the load is tried, so a missing picture is logged once and not
// looked up again until the name changes. Until then its id stays 0, which TextureCache answers
// with plain white.
template <class Drawer> void resolveTexture(Drawer& r) {
    Material& m = r.material;
    if (m.texture == m.resolvedTexture)
        return;
    m.resolvedTexture = m.texture;
    m.textureId = 0;
    if (m.texture.empty())
        return;
    auto t = loadTexture(m.texture);
    if (t)
        m.textureId = *t;
    else
        SL_LOG_ERROR("render", "object '" << r.object().path() << "', MeshDrawer field 'material.texture': "
                                          << t.error());
}

} // namespace

void SceneDrawCollector::collect(DrawLists& lists) {
    RenderRegistry& reg = RenderRegistry::instance();
    lists.items.clear();
    lists.decals.clear();
    for (MeshDrawer* r : reg.meshDrawers) {
        if (!r->isLive())
            continue;
        const MeshData* mesh = r->resolvedMesh();
        if (!mesh)
            continue;
        resolveTexture(*r);
        const Material& m = r->material;
        const bool blended = m.blended();
        // Only blended materials can be skipped by alpha; an opaque one with alpha 0 still gets an
        // item.
        if (blended && m.color.a <= 0.0f)
            continue; // faded out completely
        DrawItem& d = lists.items.emplace_back();
        d.mesh = mesh;
        d.model = r->transform().localToWorld();
        d.color = m.color;
        d.emissive = m.emissive;
        // Offset goes in xy and scale in zw, the layout in which meshVertex reads i_uv.
        d.uvTransform = glm::vec4(m.textureOffset, m.textureScale);
        d.texture = m.textureId;
        d.blended = blended;
        d.unlit = m.unlit;
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
    }
    lists.skinned.clear();
    for (SkinnedMeshDrawer* r : reg.skinnedDrawers) {
        if (!r->isLive())
            continue;
        const MeshData* mesh = r->resolvedMesh();
        if (!mesh)
            continue;
        resolveTexture(*r);
        const Material& m = r->material;
        SkinnedDrawItem& d = lists.skinned.emplace_back();
        d.mesh = mesh;
        // The palette must be updated before it is taken on the next line. Its matrices already
        // lead to world space, so no model matrix is set here.
        d.boneCount = r->updatePalette();
        d.palette = r->palette();
        d.color = m.color;
        d.emissive = m.emissive;
        d.uvTransform = glm::vec4(m.textureOffset, m.textureScale);
        d.texture = m.textureId;
        d.unlit = m.unlit;
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
    }
    lists.light = LightSetup{};
    // Walking backwards makes the live light nearest the end win: with A, B, C registered and C
    // not live, B is used. With none live the default set above stays.
    for (auto it = reg.lights.rbegin(); it != reg.lights.rend(); ++it)
        if ((*it)->isLive()) {
            lists.light = (*it)->lightSetup();
            break;
        }
    lists.environment = EnvironmentSetup{};
    for (auto it = reg.environments.rbegin(); it != reg.environments.rend(); ++it)
        if ((*it)->isLive()) {
            lists.environment = (*it)->environmentSetup();
            break;
        }
    for (DecalBatch* b : reg.decalBatches)
        if (b->isLive() && !b->decals.empty())
            lists.decals.push_back(b->decalList());
}

// The result refers to a member that is refilled here, so a later call changes a list obtained
// earlier.
const std::vector<Camera*>& SceneDrawCollector::cameras() {
    cameras_.clear();
    for (Camera* c : RenderRegistry::instance().cameras)
        if (c->isLive())
            cameras_.push_back(c);
    // std::sort does not keep equal elements in order, so the serial breaks ties. As (order,
    // serial), the cameras (1, 3), (0, 9), (1, 2) become (0, 9), (1, 2), (1, 3).
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        return a->order != b->order ? a->order < b->order : a->enableSerial_ < b->enableSerial_;
    });
    return cameras_;
}

} // namespace sl
