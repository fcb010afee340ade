#pragma once
// The CPU half of drawing a view: culls the items against the view, sorts them into runs that share a mesh and
// a texture, and lays out the per-instance data that the GL half uploads in one go. No GL calls, so it can be
// measured on its own; a steady scene reuses its storage and allocates nothing.
//
// Order: opaque items sorted by (mesh, texture); blended items back to front by view depth (runs of equal mesh and
// texture next to each other still share a call); shadow casters (all, not culled: what is outside the view
// still throws shadows into it) sorted by mesh. Decals: one run per list.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace sl {

struct RenderInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emissive; // rgb, w = flags: 1 unlit, 2 receives no shadows
    glm::vec4 uv;       // offset.xy, scale.xy
};

struct DecalInstance {
    glm::vec4 centre, axisU, axisV, normal, color;
};

class RenderQueue {
public:
    struct Batch {
        const MeshData* mesh;
        TextureId texture;
        int first; // index into instances() (or decalInstances() for decal runs)
        int count;
    };
    struct DecalRun {
        TextureId texture;
        glm::vec4 uvTransform;
        int first, count;
    };

    // `aspect` is the viewport's width / height; shadow casters are gathered only when `withShadows`.
    void build(const ViewSetup& view, float aspect, const DrawLists& lists, bool withShadows);

    const glm::mat4& viewProj() const { return viewProj_; }
    const std::vector<RenderInstance>& instances() const { return instances_; }
    const std::vector<Batch>& opaque() const { return opaqueBatches_; }
    const std::vector<Batch>& blended() const { return blendedBatches_; }
    const std::vector<Batch>& shadowCasters() const { return shadowBatches_; }
    const std::vector<DecalInstance>& decalInstances() const { return decalInstances_; }
    const std::vector<DecalRun>& decalRuns() const { return decalRuns_; }

private:
    struct SortEntry {
        uint64_t key;
        float depth; // view depth, metres (blended items)
        int item;
    };
    void fill(const DrawLists& lists, const std::vector<SortEntry>& entries, std::vector<Batch>& batches,
              bool byTexture);

    glm::mat4 viewProj_{1.0f};
    std::vector<SortEntry> opaque_, blended_, casters_;
    std::vector<RenderInstance> instances_;
    std::vector<Batch> opaqueBatches_, blendedBatches_, shadowBatches_;
    std::vector<DecalInstance> decalInstances_;
    std::vector<DecalRun> decalRuns_;
};

} // namespace sl
