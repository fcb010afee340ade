/*
 * Turns a view's draw lists into sorted, instanced batches for the renderer. build() culls items
 * against the view volume, sorts them into opaque, blended and shadow-casting entries, and has
 * fill() merge neighbours into batches. The three batch lists index one shared instance array, so
 * it is cleared once before the three fills. Decals get an instance array and runs of their own.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace sl {

namespace {

// Used for ordering alone: fill() compares mesh and texture themselves, so items whose keys happen
// to coincide still get separate batches.
uint64_t batchKey(const DrawItem& item) { return (item.mesh->id << 24) ^ static_cast<uint64_t>(item.texture); }

// Planes of the view volume from a clip matrix (Gribb and Hartmann): with rᵢ the rows of the matrix, r₃ ± r₀,
// r₃ ± r₁, r₃ ± r₂ are the left/right, bottom/top and near/far planes, inside where a·x + b·y + c·z + d ≥ 0.
void frustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
    // glm stores columns first, so a row is gathered across the four columns.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Unit-length normals make the plane distance a world distance, which sphereVisible() compares
    // with a radius.
    for (int i = 0; i < 6; ++i)
        planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Errs towards keeping: a sphere just outside a corner of the volume may pass all six tests.
bool sphereVisible(const glm::vec4 planes[6], const glm::vec3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r)
            return false;
    return true;
}

} // namespace

void RenderQueue::fill(const DrawLists& lists, const std::vector<SortEntry>& entries, std::vector<Batch>& batches,
                       bool byTexture) {
    batches.clear();
    for (const SortEntry& e : entries) {
        const DrawItem& item = lists.items[static_cast<size_t>(e.item)];
        const TextureId tex = byTexture ? item.texture : 0;
        // Merges neighbours only, so the order of `entries` survives: items using meshes A, A, B,
        // A give three batches. Blended items rely on this to stay back to front.
        if (batches.empty() || batches.back().mesh != item.mesh || batches.back().texture != tex)
            batches.push_back({item.mesh, tex, static_cast<int>(instances_.size()), 0});
        ++batches.back().count;
        // Packs two switches into one float: 1 for unlit, 2 for not receiving shadows, 3 for both.
        const float flags = (item.unlit ? 1.0f : 0.0f) + (item.receiveShadows ? 0.0f : 2.0f);
        instances_.push_back({item.model, item.color, glm::vec4(item.emissive, flags), item.uvTransform});
    }
}

void RenderQueue::build(const ViewSetup& view, float aspect, const DrawLists& lists, bool withShadows) {
    viewProj_ = Renderer::projectionMatrix(view, aspect) * Renderer::viewMatrix(view);
    const glm::vec3 camForward = glm::normalize(view.rotation) * glm::vec3(0, 0, 1);
    glm::vec4 planes[6];
    frustumPlanes(viewProj_, planes);

    opaque_.clear();
    blended_.clear();
    casters_.clear();
    for (int i = 0; i < static_cast<int>(lists.items.size()); ++i) {
        const DrawItem& item = lists.items[static_cast<size_t>(i)];
        if (!item.mesh || item.mesh->indices.empty())
            continue;
        // Comes before the visibility test, as an object outside the view can still throw its
        // shadow into it.
        if (withShadows && item.castShadows && !item.blended)
            casters_.push_back({item.mesh->id, 0.0f, i});
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.mesh->boundsCentre(), 1.0f));
        // The longest axis scales the bounding sphere so that it still covers a stretched mesh:
        // scales 1, 3, 1 turn radius 0.5 into 1.5.
        const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                      glm::length(glm::vec3(item.model[2]))});
        if (!sphereVisible(planes, centre, item.mesh->boundsRadius() * scale))
            continue;
        if (item.blended)
            blended_.push_back({batchKey(item), glm::dot(centre - view.position, camForward), i});
        else
            opaque_.push_back({batchKey(item), 0.0f, i});
    }
    // std::sort is not stable, so equal keys fall back to the item index and the order does not
    // vary between frames.
    auto byKey = [](const SortEntry& a, const SortEntry& b) { return a.key != b.key ? a.key < b.key : a.item < b.item; };
    std::sort(opaque_.begin(), opaque_.end(), byKey);
    std::sort(casters_.begin(), casters_.end(), byKey);
    std::sort(blended_.begin(), blended_.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });

    instances_.clear();
    fill(lists, opaque_, opaqueBatches_, true);
    fill(lists, blended_, blendedBatches_, true);
    fill(lists, casters_, shadowBatches_, false);

    // Decals: each becomes a centre and two half-axes in the surface (across and along its direction).
    decalInstances_.clear();
    decalRuns_.clear();
    for (const DecalList& list : lists.decals) {
        if (!list.decals)
            continue;
        const int first = static_cast<int>(decalInstances_.size());
        for (const Decal& dc : *list.decals) {
            if (dc.color.a <= 0.0f)
                continue;
            const glm::vec3 n =
                glm::dot(dc.normal, dc.normal) > 1e-12f ? glm::normalize(dc.normal) : glm::vec3(0, 1, 0);
            // Removes the part of the direction along the normal, so the decal lies in the
            // surface: (0,1,1) on a floor becomes (0,0,1).
            glm::vec3 f = dc.forward - n * glm::dot(dc.forward, n);
            if (glm::dot(f, f) < 1e-12f)
                f = std::abs(n.z) < 0.9f ? glm::cross(glm::vec3(1, 0, 0), n) : glm::cross(glm::vec3(0, 1, 0), n);
            f = glm::normalize(f);
            const glm::vec3 across = glm::cross(n, f); // to the right of the direction, seen from the normal's side
            // Half the size, because the renderer's corners run from −1 to 1: a 2 × 4 decal gets
            // axes of length 1 and 2.
            decalInstances_.push_back({glm::vec4(dc.position, 1.0f), glm::vec4(across * (0.5f * dc.size.x), 0.0f),
                                       glm::vec4(f * (0.5f * dc.size.y), 0.0f), glm::vec4(n, 0.0f), dc.color});
        }
        const int count = static_cast<int>(decalInstances_.size()) - first;
        if (count > 0)
            decalRuns_.push_back({list.texture, list.uvTransform, first, count});
    }
}

} // namespace sl
