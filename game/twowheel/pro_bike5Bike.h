#pragma once
// The motorbike chassis: a rigid body on two wheel colliders with no balance code of its own. Every physics
// step it turns the hub's input into wheel torques, brakes and steering, and shapes the ride by where it puts
// the centre of mass: far back on full throttle (the front lifts), up and forward on hard front braking (the
// rear lifts), and where the rider's weight shift says. It declares a crash when the chassis's roll or pitch
// enters the configured bands, and stands itself up while the hub asks for a restart.
//
// Angles: pitch is the chassis's local Euler x and roll its local Euler z, both in 0 ... 360 degrees (pitch just
// below 360 is nose up). Speeds shown and used in formulas are km/h, rigid-body speeds m/s. The marker `CoM` is a
// child transform; committing copies its local position into the rigid body's centre of mass (the inertia
// tensor stays as the colliders gave it). Per-step increments (500 N/m of spring, 0.025 and 0.05 of grip,
// 0.05 m of marker travel) assume the 0.02 s physics step.
//
// Class-wide values (only one motorbike rides in a level): bikeSpeed, isReverseOn, EngineRPM.
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshDrawer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/twowheel/KeyCurve.h"
#include "game/twowheel/MotorBikeControl.h"

namespace sl {
class RigidBody;
class TypeRegistry;
} // namespace sl

namespace game {

class pro_bike5Bike : public sl::Component {
public:
    // Scene fields, in declaration order.
    sl::Ref<sl::WheelCollider> coll_frontWheel; // on the object named "coll_front_wheel"; steering and front brake
    sl::Ref<sl::WheelCollider> coll_rearWheel;  // motor and rear brake
    sl::Ref<sl::SceneObject> meshFrontWheel;    // the front collider's first child
    sl::Ref<sl::SceneObject> meshRearWheel;     // the rear collider's first child
    bool crashed = false;                       // from a detected crash until a restart (the rider may set it)
    float crashAngle01 = 0.0f, crashAngle02 = 0.0f; // roll band, degrees: roll within [01, 02] is a crash
    float crashAngle03 = 0.0f, crashAngle04 = 0.0f; // pitch band, degrees
    sl::Ref<sl::Transform> CoM;                 // centre-of-mass marker, a direct child of the chassis
    float normalCoM = 0.0f;                     // marker height (local y) while riding, m
    float CoMWhenCrahsed = 0.0f;                // marker height after a crash, m
    sl::Ref<sl::Transform> rearPendulumn;       // swingarm visual, pivots about its local x
    sl::Ref<sl::Transform> steeringWheel;       // handlebar and fork visual
    sl::Ref<sl::Transform> suspensionFront_down; // lower fork tube visual
    KeyCurve wheelbarRestrictCurve;             // maximum steering angle (degrees) by bikeSpeed (km/h)
    float frontBrakePower = 0.0f;               // N·m at full brake, given in 1/30 (scaled ×30 at creation)
    float EngineTorque = 0.0f;                  // N·m at Vertical = 1, given in 1/20 (scaled ×20 at creation)
    float airRes = 1.0f;                        // air resistance factor (linear drag = speed / 210 × airRes)
    float MaxEngineRPM = 0.0f;                  // rpm: shift up here; also shown above the red line
    float EngineRedline = 0.0f;                 // rpm
    float MinEngineRPM = 0.0f;                  // rpm: shift down here
    std::vector<float> GearRatio;               // index 0 = first gear, falling with the index
    int CurrentGear = 0;                        // index into GearRatio

    // Class-wide, published for the rider, sound, skid marks and speedometer.
    static float bikeSpeed;  // km/h, one decimal, never negative
    static bool isReverseOn; // reverse gear engaged
    static float EngineRPM;  // rear wheel rpm × the gear's ratio

    pro_bike5Bike();

    void onCreate() override;
    void onPhysicsStep() override;

    // What one step of the restart input does: stands the bike up where it is (10 cm higher, upright on its
    // heading, at rest, centre of mass back to normal, no torques) and clears `crashed`. The level floor uses
    // it after moving the bike to the reset point.
    void standUp();

    virtual void ShiftGears();
    virtual void ApplyLocalPositionToVisuals(sl::WheelCollider& collider);
    virtual void RearSuspensionRestoration();
    virtual void FrontSuspensionRestoration(int sprWeakness);

    // Read-only state for other components and tests.
    bool frontWheelInAir() const { return isFrontWheelInAir; }
    float rearGripLoss() const { return stiffPowerGain; }
    float massShift() const { return tmpMassShift; }
    bool frontForkBlocked() const { return forgeBlocked; }
    float wheelbase() const { return baseDistance; }
    float maxSteerAngle() const { return tempMaxWheelAngle; }
    int normalFrontSpring() const { return normalFrontSuspSpring; }
    int normalRearSpring() const { return normalRearSuspSpring; }
    // Wheel tints of this step, shown as the material colour of the wheel meshes' renderers: black, green
    // (drive) or red (brake).
    const glm::vec4& frontWheelTint() const { return frontTint_; }
    const glm::vec4& rearWheelTint() const { return rearTint_; }

    // Speed in km/h from tenths of km/h: the nearest whole tenth (an exact half to the even one), × 0.1.
    static float roundTenths(float tenths);

private:
    friend void registerMotorbikeChassis(sl::TypeRegistry& registry);
    void commitCenterOfMass();
    void showTints(); // copies this step's tints into the wheel meshes' renderers (kept once found)
    void setMarker(int axis, float value);
    float marker(int axis) const;

    sl::Ref<sl::MeshDrawer> frontDrawer_, rearDrawer_; // the wheel meshes' renderers, if they have one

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
    sl::Ref<MotorBikeControl> outsideControls;
    bool ESP = false;

    sl::Ref<sl::RigidBody> body_;
    glm::vec4 frontTint_{0, 0, 0, 1};
    glm::vec4 rearTint_{0, 0, 0, 1};
    bool warnedSetup_ = false;
};

// Registers pro_bike5Bike, rear_suspensionAmmo and the curve record.
void registerMotorbikeChassis(sl::TypeRegistry& registry);

} // namespace game
