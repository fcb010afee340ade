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
#include "engine/scene/Routine.h"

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
    sl::Ref<sl::Component> linkToRider;     // the bicycle rider on "char_anim" (its PlayA fires the stunt triggers)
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
    void onFrame() override; // the stunt keys

    void EnergyWaste();
    // The stunts. Each timed one sets stuntIsOn (the chassis suspends its crash test) and inStunt while it runs,
    // moves `stuntBike` (the chassis) along a curve of its own over `slider` (0 … 1) and ends upright where the
    // move put it; a stunt asked for while another runs is ignored.
    sl::Routine StuntHoldForOneSecond(); // the manual pose held for one second without a crash test
    sl::Routine StuntBunnyHope();        // both wheels 0.35 m off the ground and back in 0.6 s
    void StuntManual();                  // the rider's trigger "manual" at once
    sl::Routine StuntBackFlip360();      // a hop of 1.2 m with a full turn backwards about the bike's x in 1.2 s
    sl::Routine StuntTurnLeft180();      // a hop turning half round to the left about the vertical in 0.8 s
    sl::Routine StuntBunnyShiftRight();  // a hop that lands 0.8 m to the right (left when sliderRight is false)

    // The stunt tuning (s, m, degrees).
    static constexpr float kHopSeconds = 0.6f, kHopHeight = 0.35f;
    static constexpr float kFlipSeconds = 1.2f, kFlipHeight = 1.2f;
    static constexpr float kTurnSeconds = 0.8f, kTurnHeight = 0.5f;
    static constexpr float kShiftSeconds = 0.6f, kShiftWidth = 0.8f;

private:
    void turnCrank(float degrees);
    void playA(const char* stunt);
    // One timed move of the chassis, after firing the rider's stunt: every frame up to `seconds` it is lifted by height × sin(π u), turned about
    // its own x by pitchDegrees × u, about the vertical by yawDegrees × u and moved sideways by side × u (u is
    // `slider`, the elapsed fraction); each frame applies the change since the last.
    sl::Routine move(const char* stunt, float seconds, float height, float pitchDegrees, float yawDegrees, float side);
};

void registerPedalControls(sl::TypeRegistry& registry);

} // namespace game
