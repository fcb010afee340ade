#pragma once
// The surfaces a car can drive on: each ground material names a physics material (by its name, which is the
// material's identity in our engine) and gives that surface's grip and rolling drag for the car's tyres, the
// tyre-mark and tyre-smoke objects the car effects use on it, and whether it is hard (tarmac, concrete: skids,
// scrapes) or soft (grass, dirt: off-road rolling). One manager per scene; cars look it up when enabled.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

struct GroundMaterial {
    enum class SurfaceType { Hard = 0, Soft = 1 };

    std::string physicMaterial;                // name of the physics material it stands for; empty: none
    float grip = 1.0f;                         // factor on the tyre friction
    float drag = 0.1f;                         // rolling drag factor (see the controller's dragForce)
    sl::Ref<sl::SceneObject> marksRenderer;    // tyre marks drawn on this surface (car effects); optional
    sl::Ref<sl::SceneObject> particleEmitter;  // tyre smoke or dust on this surface (car effects); optional
    SurfaceType surfaceType = SurfaceType::Hard;
};

class GroundMaterialManager : public sl::Component {
public:
    std::vector<GroundMaterial> groundMaterials;

    // The first entry for the physics material named `physicMaterial` (an empty name matches an entry without
    // a material), else null.
    const GroundMaterial* GetGroundMaterial(const std::string& physicMaterial) const;
};

void registerGroundMaterialManager(sl::TypeRegistry& registry);

} // namespace game
