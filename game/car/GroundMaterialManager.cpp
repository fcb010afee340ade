/*
 * Finds the grip, drag and effects of a surface by the name of its physics material, and registers
 * the types that hold them.
 */
#include "game/car/GroundMaterialManager.h"

#include "engine/data/TypeRegistry.h"

namespace game {

const GroundMaterial* GroundMaterialManager::GetGroundMaterial(const std::string& physicMaterial) const {
    // The search is linear, and the result points into the vector itself: a caller must not keep
    // it past a change to groundMaterials, which may move or remove the entry.
    for (const GroundMaterial& g : groundMaterials)
        if (g.physicMaterial == physicMaterial)
            return &g;
    return nullptr;
}

void registerGroundMaterialManager(sl::TypeRegistry& r) {
    r.enumeration<GroundMaterial::SurfaceType>("GroundMaterial.SurfaceType", {{"Hard", 0}, {"Soft", 1}});
    r.record<GroundMaterial>("GroundMaterial")
        .field("physicMaterial", &GroundMaterial::physicMaterial, "physics material name")
        .field("grip", &GroundMaterial::grip, "factor")
        .field("drag", &GroundMaterial::drag, "factor")
        .field("marksRenderer", &GroundMaterial::marksRenderer)
        .field("particleEmitter", &GroundMaterial::particleEmitter)
        .field("surfaceType", &GroundMaterial::surfaceType, "Hard or Soft");
    r.component<GroundMaterialManager>("GroundMaterialManager")
        .field("groundMaterials", &GroundMaterialManager::groundMaterials);
}

} // namespace game
