#pragma once
// What one frame draws, independent of scenes: the renderer takes these lists, and the scene walk
// (SceneDrawCollector) fills them from the running scenes' components. Tests and benchmarks can fill them directly.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/TextureStore.h"
#include "engine/render/Mesh.h"

namespace sl {

enum class ClearMode { Sky = 0, Color = 1, DepthOnly = 2, Nothing = 3 };

struct DrawItem {
    const MeshData* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emissive{0.0f};
    glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f}; // offset.xy, scale.xy
    TextureId texture = 0;
    bool blended = false;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
};

// A skinned mesh: the palette (bone world matrix × inverse bind matrix, one per bone) places its vertices in
// the world. The palette must stay valid until the frame is drawn.
struct SkinnedDrawItem {
    const MeshData* mesh = nullptr;
    const glm::mat4* palette = nullptr;
    int boneCount = 0;
    glm::vec4 color{1.0f};
    glm::vec3 emissive{0.0f};
    glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f};
    TextureId texture = 0;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
};

// One quad laid on a surface (a skid mark, a painted line): centre, the surface normal, the direction of its
// length along the surface, its size in metres (width across, length along) and colour.
struct Decal {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec2 size{1.0f};
    glm::vec4 color{1.0f};
};

struct DecalList {
    const std::vector<Decal>* decals = nullptr;
    TextureId texture = 0;
    glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f};
};

struct ViewSetup {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovDegrees = 60.0f;  // vertical
    float nearPlane = 0.3f;    // metres
    float farPlane = 1000.0f;  // metres
    bool orthographic = false;
    float orthoHalfHeight = 5.0f; // metres, for orthographic views
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as fractions of the screen
    ClearMode clear = ClearMode::Sky;
    glm::vec4 clearColor{0.2f, 0.25f, 0.3f, 1.0f};
};

struct LightSetup {
    bool present = false;
    glm::vec3 direction{0.3f, -1.0f, 0.5f}; // the way the light travels (world), need not be unit length
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 60.0f; // metres ahead of the camera that get shadows
    float shadowStrength = 0.75f; // 0 … 1: how much of the light a shadow takes away
    int shadowResolution = 1024;  // texels per side of the shadow map
};

struct EnvironmentSetup {
    glm::vec3 ambientSky{0.50f, 0.55f, 0.62f};    // ambient light from above, RGB
    glm::vec3 ambientGround{0.30f, 0.28f, 0.25f}; // ambient light from below, RGB
    glm::vec3 skyTop{0.28f, 0.50f, 0.85f};
    glm::vec3 skyHorizon{0.75f, 0.84f, 0.93f};
    glm::vec3 skyGround{0.42f, 0.42f, 0.40f};     // below the horizon
    bool fog = true;
    glm::vec3 fogColor{0.75f, 0.84f, 0.93f};
    float fogStart = 60.0f; // metres from the camera where fog begins
    float fogEnd = 450.0f;  // metres where it is complete
};

struct DrawLists {
    std::vector<DrawItem> items;
    std::vector<SkinnedDrawItem> skinned;
    std::vector<DecalList> decals;
    LightSetup light;
    EnvironmentSetup environment;
    void clear() {
        items.clear();
        skinned.clear();
        decals.clear();
        light = LightSetup{};
        environment = EnvironmentSetup{};
    }
};

} // namespace sl
