#pragma once
// The bicycle's crank, on the object named "bicycle_pedals". Every physics step it turns the crank and the two
// pedals in step with the speed while the rider pedals (bikeSpeed × 0.25 degrees a step; the pedals turn the
// other way so they stay level), stores pedalling energy (+0.01 a step up to 10) that lets the crank run down
// after the rider stops (−0.1 a step, the turn shrinking by 0.025 degrees a step and going backwards when
// bikeSpeed < 10 − energy), sways the centre-of-mass marker sideways with the stroke (local x = |q.x| / 50 −
// 0.02, q the crank's local rotation) and rolls the visual rider holder `veloMan` with it (× 200 degrees per
// metre), and shifts `veloMan` sideways with the steering (Horizontal / 10 m).
// The stunt flag `stuntIsOn` is read by the chassis, which suspends its crash test and its neutral marker
// resets while it is set.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class Transform;
} // namespace sl

namespace game {

class bicycle_code;
class controlHub;

class pedalControls : public sl::Component {
public:
    // Fields, in declaration order (the rider link is added by the rider component's own code).
    sl::Ref<bicycle_code> linkToBike;       // the chassis this crank belongs to
    sl::Ref<sl::SceneObject> pedalLeft;     // the left pedal, a child of the crank
    sl::Ref<sl::SceneObject> pedalRight;    // the right pedal
    sl::Ref<sl::SceneObject> ctrlHub;       // "gameScenario"
    sl::Ref<controlHub> outsideControls;    // the bicycle hub
    float energy = 0.0f;                    // pedalling energy, about 0 ... 10
    float slider = 0.0f;                    // stunt routine state
    bool sliderRight = true;                // stunt routine state
    sl::Ref<sl::Transform> CoM;             // the chassis' centre-of-mass marker
    sl::Ref<sl::Transform> veloMan;         // the visual the stroke rolls and the steering shifts
    sl::Ref<sl::Transform> stuntBike;       // stunt routine target
    bool stuntIsOn = false;                 // a stunt is under way (read by the chassis)
    bool inStunt = false;                   // stunt routine state

    void onStart() override;
    void onPhysicsStep() override;

    void EnergyWaste();

private:
    void turnCrank(float degrees);
};

void registerPedalControls(sl::TypeRegistry& registry);

} // namespace game
