#pragma once
// How a surface looks: a colour with alpha, an optional picture with its offset and tiling, an emissive glow.
// Every renderer owns its own material, so changing one (a wheel tint, a fading mark) changes only that one.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/TextureStore.h"

namespace sl {

struct Material {
    glm::vec4 color{1.0f};            // RGBA, 0 … 1; multiplies the texture; alpha below 1 blends
    std::string texture;              // resource path ("My/Textrues/road") or empty for plain colour
    glm::vec2 textureOffset{0.0f};    // texture units added to the coordinates (a scrolling texture)
    glm::vec2 textureScale{1.0f};     // repeats of the texture across the mesh's coordinates
    glm::vec3 emissive{0.0f};         // RGB light the surface gives off itself, 0 … 1 (checkpoint lights)
    bool transparent = false;         // blend by alpha even at alpha 1 (decal pictures with soft edges)
    bool unlit = false;               // ignore lights and shadows: colour × texture + emissive only

    // Blended when asked for or when the colour lets the background through.
    bool blended() const { return transparent || color.a < 0.999f; }

    // Cache of the resolved texture; filled by the renderer's scene walk, not read from files.
    TextureId textureId = 0;
    std::string resolvedTexture;
};

// Registers Material as a plain record ("color", "texture", "textureOffset", "textureScale", "emissive",
// "transparent", "unlit") so components can hold one as a field.
class TypeRegistry;
void registerMaterialRecord(TypeRegistry& registry);

} // namespace sl
