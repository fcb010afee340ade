#pragma once
// The CPU half of drawing a view: culls the items against the view, sorts them into runs that share a mesh and
// a texture, and lays out the per-instance data that the GL half uploads in one go. No GL calls, so it can be
// measured on its own; a steady scene reuses its storage and allocates nothing.
//
// Order: opaque items sorted by (mesh, texture); blended items back to front by view depth (runs of equal mesh and
// texture next to each other still share a call); shadow casters (all, not culled: what is outside the view
// still throws shadows into it, but only those inside the shadow map's volume) sorted by mesh. Decals: one run
// per list.
//
// The shadow map is an orthographic view along the light around the part of the world in front of the camera:
// a sphere of radius r = shadowDistance / 2 centred r ahead of it, reaching 150 m further towards the light for
// casters above. Its centre is snapped to whole texels so shadows do not shimmer as the camera moves.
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
        int first; // index into instances()
        int count;
        bool mirrored; // the model matrices turn the mesh inside out (negative scale): front faces swap winding
    };
    struct DecalRun {
        TextureId texture;
        glm::vec4 uvTransform;
        int first, count;
    };

    // `aspect` is the viewport's width / height; shadow casters are gathered only when `withShadows`.
    void build(const ViewSetup& view, float aspect, const DrawLists& lists, bool withShadows);

    const glm::mat4& viewProj() const { return viewProj_; }
    // The shadow map's view (identity without shadows), its size in texels and the world size of a texel.
    const glm::mat4& lightViewProj() const { return lightViewProj_; }
    int shadowResolution() const { return shadowResolution_; }
    float shadowTexelWorld() const { return shadowTexelWorld_; }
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

    void fitShadow(const ViewSetup& view, const LightSetup& light);

    glm::mat4 viewProj_{1.0f};
    glm::mat4 lightViewProj_{1.0f};
    int shadowResolution_ = 0;
    float shadowTexelWorld_ = 0.0f;
    std::vector<SortEntry> opaque_, blended_, casters_;
    std::vector<RenderInstance> instances_;
    std::vector<Batch> opaqueBatches_, blendedBatches_, shadowBatches_;
    std::vector<DecalInstance> decalInstances_;
    std::vector<DecalRun> decalRuns_;
};

} // namespace sl
