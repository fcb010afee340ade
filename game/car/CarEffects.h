#pragma once
// What a car leaves and shows besides its sound, driven only by the controller's published values and its
// impact event (it never changes how the car drives):
//
// Tyre marks. While a grounded wheel slides on hard ground (combinedTireSlip above markMinSlip, m/s) it lays
// dark marks into the decal batch: the surface's own batch (its ground material's marksRenderer) or the car's.
// A mark runs from the last mark's end to the contact point, at most markMaxLength long, markWidth wide, a
// little above the ground; its darkness follows the slip (full at twice markMinSlip). A new slide starts a new
// streak.
// Tyre smoke. While the slip is above smokeMinSlip (or the wheel scrabbles on soft ground: dust), puffs rise
// from the contact: a pool of `smokePuffs` translucent spheres, each living smokeLife seconds, growing from
// 0.3 to smokeSize metres, rising at 0.5 m/s and drifting with a little of the car's speed while fading out.
// Body deformation. An impact event faster than dentMinSpeed (m/s) pushes the body parts within dentRadius of
// the impact point inward along the impact direction by dentPerSpeed × (speed - dentMinSpeed) × (1 - d / radius),
// each part's total dent held within maxDent metres, and squashes them a little; ResetVehicle restores the body.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DecalBatch.h"
#include "engine/render/MeshDrawer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class VehicleController;

class CarEffects : public sl::Component {
public:
    sl::Ref<sl::DecalBatch> marks;   // the car's own tyre-mark batch (used where the surface has none)
    float markMinSlip = 2.5f;        // m/s of combined slip where marks begin
    float markWidth = 0.2f;          // m
    float markMaxLength = 0.6f;      // m, longest single mark
    glm::vec4 markColor{0.05f, 0.05f, 0.05f, 0.75f};
    int smokePuffs = 48;             // pool size
    float smokeMinSlip = 4.0f;       // m/s of combined slip where smoke begins
    float smokeRate = 18.0f;         // puffs per second per wheel at full slide
    float smokeLife = 1.4f;          // s
    float smokeSize = 1.8f;          // m, diameter when a puff dies
    glm::vec4 smokeColor{0.88f, 0.88f, 0.9f, 0.3f};
    glm::vec4 dustColor{0.62f, 0.52f, 0.38f, 0.4f};
    sl::Ref<sl::Transform> body;     // the body's look: its children are the parts that dent
    float dentMinSpeed = 3.0f;       // m/s
    float dentPerSpeed = 0.012f;     // m per m/s
    float dentRadius = 1.4f;         // m
    float maxDent = 0.16f;           // m

    int liveMarks() const;
    int livePuffs() const;
    float dentOf(int part) const { return parts_[static_cast<size_t>(part)].dent; }
    int partCount() const { return static_cast<int>(parts_.size()); }

    void onEnable() override;
    void onDestroy() override;
    void onFrame() override;

    // Puts every dented part back as it was built.
    void RestoreBody();

private:
    void dent();
    void emitPuff(const glm::vec3& at, const glm::vec4& colour, const glm::vec3& drift);

    struct WheelTrack {
        bool sliding = false;
        glm::vec3 last{0.0f};
        float smokeDebt = 0.0f;
    };
    struct Puff {
        sl::Ref<sl::SceneObject> object;
        sl::MeshDrawer* drawer = nullptr;
        float age = 1e9f;
        glm::vec4 colour{1.0f};
        glm::vec3 drift{0.0f};
    };
    struct Part {
        sl::Transform* transform = nullptr;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1, 0, 0, 0};
        float dent = 0.0f;
    };
    sl::Ref<VehicleController> car_;
    std::vector<WheelTrack> tracks_;
    std::vector<Puff> puffs_;
    size_t nextPuff_ = 0;
    std::vector<Part> parts_;
    bool subscribed_ = false;
};

void registerCarEffects(sl::TypeRegistry& registry);

} // namespace game
