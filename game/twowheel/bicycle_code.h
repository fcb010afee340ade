#pragma once
// The bicycle chassis: the motorbike's design (a rigid body on two wheel colliders, a centre-of-mass marker
// moved every physics step, crash bands and a restart) with the rider's legs for an engine. What differs from
// pro_bike5Bike:
// - LegsPower (scaled ×20) drives the rear wheel; there are no revolutions, gears or stability assist;
// - the hub is controlHub, whose ESPMode is not read;
// - while the pedal component on "bicycle_pedals" reports a stunt, crash detection is off and the marker's
//   neutral resets are held back, so a stunt keeps its weight shifts;
// - the rear suspension is optional: without a swingarm (rearPendulumn unset) the rear wheel mesh stays put;
// - the front wheel's force application point rises with speed (frontWheelAPD − bikeSpeed / 1000, at least
//   0.001 m) and sits at 0.25 m while the rear brake is held, which also throws the rider's weight forward;
// - reverse is held, not toggled: it engages at rest and ends as soon as the hub's reverse is released.
//
// Angles, speeds and the marker follow pro_bike5Bike (pitch = local Euler x, roll = local Euler z, 0 ... 360
// degrees; km/h shown, m/s in the physics). Class-wide values (only one bicycle rides in a level): bikeSpeed,
// isReverseOn, separate from the motorbike's.
#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshDrawer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/twowheel/KeyCurve.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/pedalControls.h"

namespace sl {
class RigidBody;
class TypeRegistry;
} // namespace sl

namespace game {

class bicycle_code : public sl::Component {
public:
    // Scene fields, in declaration order.
    sl::Ref<sl::WheelCollider> coll_frontWheel; // on the object named "coll_front_wheel"
    sl::Ref<sl::WheelCollider> coll_rearWheel;  // on the object named "coll_rear_wheel"
    sl::Ref<sl::SceneObject> meshFrontWheel;    // the front collider's first child
    sl::Ref<sl::SceneObject> meshRearWheel;     // the rear collider's first child
    bool crashed = false;                       // from a detected crash until a restart (the rider may set it)
    float crashAngle01 = 0.0f, crashAngle02 = 0.0f; // roll band, degrees
    float crashAngle03 = 0.0f, crashAngle04 = 0.0f; // pitch band, degrees
    sl::Ref<sl::Transform> CoM;                 // centre-of-mass marker, a direct child of the chassis
    float normalCoM = 0.0f;                     // marker height (local y) while riding, m
    float CoMWhenCrahsed = 0.0f;                // marker height after a crash, m
    sl::Ref<sl::Transform> rearPendulumn;       // swingarm visual; unset on a bicycle without rear suspension
    sl::Ref<sl::Transform> steeringWheel;       // handlebar and fork visual
    sl::Ref<sl::Transform> suspensionFront_down; // lower fork legs visual (suspension forks only)
    KeyCurve wheelbarRestrictCurve;             // maximum steering angle (degrees) by bikeSpeed (km/h)
    float frontBrakePower = 0.0f;               // N·m at full brake, given in 1/30 (scaled ×30 at creation)
    float LegsPower = 0.0f;                     // rear motor torque at Vertical = 1, N·m / 20 (scaled ×20)
    float airRes = 1.0f;                        // air resistance factor (linear drag = speed / 210 × airRes)

    // Class-wide, published for the rider, pedals, sound and camera.
    static float bikeSpeed;  // km/h, one decimal, never negative
    static bool isReverseOn; // riding backwards (reverse held since the bicycle was at rest)

    bicycle_code();

    void onCreate() override;
    void onPhysicsStep() override;

    virtual void ApplyLocalPositionToVisuals(sl::WheelCollider& collider);
    virtual void RearSuspensionRestoration();
    virtual void FrontSuspensionRestoration(int sprWeakness);

    // Read-only state for other components and tests.
    bool frontWheelInAir() const { return isFrontWheelInAir; }
    float rearGripLoss() const { return stiffPowerGain; }
    float massShift() const { return tmpMassShift; }
    float wheelbase() const { return baseDistance; }
    float configuredFrontApd() const { return frontWheelAPD; } // m, as the scene set it
    bool hasRearSuspension() const { return rearPend; }
    int normalFrontSpring() const { return normalFrontSuspSpring; }
    int normalRearSpring() const { return normalRearSuspSpring; }
    const glm::vec4& frontWheelTint() const { return frontTint_; }
    const glm::vec4& rearWheelTint() const { return rearTint_; }
    pedalControls* stunts() const { return linkToStunt.get(); }

private:
    friend void registerBicycleChassis(sl::TypeRegistry& registry);
    void commitCenterOfMass();
    void showTints();
    void setMarker(int axis, float value);
    float marker(int axis) const;
    bool stuntOn() const;

    sl::Ref<sl::MeshDrawer> frontDrawer_, rearDrawer_;

    // State, in declaration order.
    bool isFrontWheelInAir = true;
    float stiffPowerGain = 0.0f; // rear-brake grip loss, 0 ... 0.9
    float tmpMassShift = 0.0f;   // fore-aft weight shift = VerticalMassShift / 12.5
    int normalFrontSuspSpring = 0;
    int normalRearSuspSpring = 0;
    bool forgeBlocked = true;
    float baseDistance = 0.0f; // wheelbase, m
    float tempMaxWheelAngle = 0.0f;
    glm::vec3 wheelCCenter{0.0f};
    sl::RaycastHit hit;
    sl::Ref<sl::SceneObject> ctrlHub;
    sl::Ref<controlHub> outsideControls;
    float frontWheelAPD = 0.0f; // the front collider's force application point distance as configured, m
    sl::Ref<sl::SceneObject> pedals;
    sl::Ref<pedalControls> linkToStunt;
    bool rearPend = false;

    sl::Ref<sl::RigidBody> body_;
    glm::vec4 frontTint_{0, 0, 0, 1};
    glm::vec4 rearTint_{0, 0, 0, 1};
    bool warnedSetup_ = false;
};

// Registers bicycle_code and pedalControls.
void registerBicycleChassis(sl::TypeRegistry& registry);

} // namespace game
