#pragma once
// Physics layers: every scene object has one (SceneObject::layer(), 0 ... 31). Queries take a mask of layers.
#include <cstdint>

namespace sl {

// Objects on this layer are never hit by raycasts or line casts with the default mask.
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// "The default layers": every layer but the ignore-raycast one.
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr uint32_t layerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

} // namespace sl
