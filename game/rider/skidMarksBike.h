#pragma once
// Lays skid marks under a two-wheeler's tyres, one per wheel and physics step while that wheel skids on the
// ground: the rear while its sideways grip is below half (the rear brake slides it), the front while its brake
// is within 10 N·m of full, both only above 1 km/h. A mark sits 0.02 m above the contact point and points back
// at the previous mark, whichever wheel laid it (so the first contact of a fresh emitter only remembers where
// it was); rear marks are 1 wide in the template's scale, front marks 0.6.
//
// The copies go to the `skidMarksDestroyBike` on the decal template (see there for how they live and draw).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/WheelCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/rider/SkidRules.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class pro_bike5Bike;

// The emitter's steps, shared by the motorbike and bicycle twins.
class SkidMarkEmitter : public sl::Component {
public:
    sl::Ref<sl::Transform> skidMarkDecal;      // the decal template copied for each mark
    sl::WheelContact hit;                      // the last ground contact read from a wheel
    glm::vec3 skidMarkPos{0.0f};               // world, m: the mark being laid
    glm::quat rotationToLastSkidmark{1, 0, 0, 0};
    glm::vec3 lastSkidMarkPos{0.0f};           // world, m: the previous mark, shared by both wheels
    glm::vec3 relativePos{0.0f};               // lastSkidMarkPos − skidMarkPos

    void onPhysicsStep() override;

    int marksLaid() const { return marksLaid_; }

protected:
    virtual SkidInputs inputs() const = 0;

private:
    void layMark(float widthScale);
    int marksLaid_ = 0;
};

class skidMarksBike : public SkidMarkEmitter {
public:
    sl::Ref<pro_bike5Bike> linkToBike; // the chassis on the same object, looked up at start
    void onStart() override;

protected:
    SkidInputs inputs() const override;
};

// The bicycle's twin: the same steps on the bicycle's wheels, front brake and speed.
class bicycle_code;
class skidMarks : public SkidMarkEmitter {
public:
    sl::Ref<bicycle_code> linkToBike; // the chassis on the same object, looked up at start
    void onStart() override;

protected:
    SkidInputs inputs() const override;
};

void registerSkidMarks(sl::TypeRegistry& registry);

} // namespace game
