#pragma once
// A skid mark's life: laid at full colour, it loses `alphaFade` of alpha every physics step (each mark on its
// own) and is gone `destoryThisTime` seconds after it was laid, whatever its alpha (it goes on fading below 0
// until then, and draws as invisible).
//
// This component sits on the decal template that a two-wheeler's skid emitter copies. The copies are not scene
// objects: each is one entry in the decal batch on the template's object, drawn with every other mark in a
// single instanced call and never a physics object, so a long slide costs no draw calls or objects and lays no
// allocation once the batch has reached its working size. The mark's look is the template's child
// "skidPrefabMesh": its renderer's colour (with alpha) and its scale (x across the mark, z along it, metres)
// times the template's own scale at the moment the mark is laid (the emitter sets x to 1 for the rear tyre and
// 0.6 for the front). The child itself is not drawn.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/DecalBatch.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class skidMarksDestroyBike : public sl::Component {
public:
    int destoryThisTime = 30;          // s, lifetime of a mark
    float alphaFade = 0.001f;          // alpha taken off each mark's colour per physics step
    sl::Ref<sl::Transform> skidMatGO;  // the child "skidPrefabMesh" with the mark's look

    int maxMarks = 4096; // marks kept at most; beyond it the oldest goes first (2 a step for 30 s is 3,000)

    void onStart() override;
    void onPhysicsStep() override;

    // Lays one copy of the template at a world position and rotation (its forward along the mark), on ground
    // with the given normal.
    void lay(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& groundNormal);

    int liveMarks() const;
    // The colour of mark i, oldest first (for tests and tools).
    glm::vec4 markColor(int i) const;
    sl::DecalBatch* batch() const { return batch_.get(); }

private:
    friend void registerSkidMarks(sl::TypeRegistry& registry);
    void prepare();

    sl::Ref<sl::DecalBatch> batch_;
    std::vector<long long> laidAtStep_; // physics step of each mark, parallel to the batch's decals
    long long step_ = 0;
    glm::vec4 color_{0.08f, 0.08f, 0.08f, 0.85f};
    glm::vec2 meshSize_{0.18f, 0.3f}; // m across and along, before the template's scale
    bool prepared_ = false;
};

// The bicycle's twin: the same mark, the same life.
class skidMarksDestroy : public skidMarksDestroyBike {};

} // namespace game
