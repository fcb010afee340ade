#pragma once
// The car: a rigid body on wheel colliders whose own tyre friction is switched off (stiffness 0). The wheel
// colliders give only the suspension and the ground contact; this controller computes the tyre forces itself
// every physics step and applies them to the body at the contact points.
//
// Units: N, m, m/s, kg, s; steering and slide angles in degrees; wheel spin in rad/s. sign(x) is -1 for x < 0
// and +1 otherwise; clamp01 clamps to 0 ... 1; lerp(a, b, t) = a + (b - a)·t with t clamped to 0 ... 1.
//
// Contact frame of a wheel: x along the contact's sideways direction (lateral, to the right), y along its forward
// direction (longitudinal). v = velocity of the contact point relative to the ground body, minus its part along
// the normal; lv = (v·side, v·fwd).
//
// Holding force (the force that would stop the contact within one step), per wheel:
//     localRigForce = -(0.5·m)·lv / dt + h,   m = clamp(N / g, 0, sprung mass)
// with h the share of gravity along the slope, faded in below 1 m/s: t = clamp01((|v|² - 1) / (0.25 - 1)),
//     g_t = up·N / (up·n) minus its normal part,   h = (side·g_t, fwd·g_t)·t.
//
// Tyre model, per wheel (F the drive or brake force asked of the wheel, N = the contact force):
//     drive input i = throttle on driven wheels; slip limit S = maxDriveSlip, grown by |lv.y| when i opposes the
//     motion; the brake b and its slip and ratio from the brake settings (ties go to the handbrake; Slip mode:
//     slip = maxSlip, ratio 1; Ratio mode: slip = |lv.y|, ratio = maxRatio).
//     |i| < b: braking, F = (b - |i|)·maxBrakeForce;  otherwise driving, F = ComputeDriveForce((|i| - b)·sign(i)·maxDriveForce).
//     Aids (grounded): traction control S = lerp(S, 0.1, tcRatio); anti-lock slip = lerp(slip, 0.1, absRatio),
//     ratio = lerp(ratio, 0.1·ratio, absRatio).
//     slip s = (lv.x, lv.y - ω·r); available force G = grip·tireFriction·N.
//     minimum longitudinal slip m: braking clamp(|F·s.x| / G, 0, max(|lv.y·ratio|, slip)); driving
//     min(|F·s.x| / G, S), at least 0.1 while F ≠ 0; |s.y| is raised to m.
//     limits R = G·|normalize(s)| per axis (the slip direction shares the friction circle);
//     tireForce.x = clamp(rig.x, ±R.x); tireForce.y = braking: clamp(rig.y, ±min(R.y, F)), driving: clamp(F, ±R.y).
//     rolling drag = -(G·|lv|·drag·0.001)·lv.
//     spin: share not passed to the ground q = clamp01((|F| - |tireForce.y|) / k) (k = force to max slip);
//     wheel slip w = braking: clamp(-q·lv.y·ratio, ±slip), driving: S·q·sign(F); ω = (w + lv.y) / r.
//
// Drive force limit, ComputeDriveForce(D, M), a = |speed|, T = the top speed of the direction of travel:
//     a < T: opposing the motion → clamp(D, ±M); else clamp(D, ±M·BiasedLerp(1 - a/T, forceCurveShape)).
//     a ≥ T: retarding R = max(1 - a/T, -1)·M·sign(speed); opposing → clamp(R + D, ±M); else R.
//
// Forces are applied at the contact point (longitudinal) and, for the lateral force, antiRoll × forceDistance
// higher up the suspension axis (forceDistance: contact at rest up to the centre of mass), moved forward by
// steeringOverdrive on a steered wheel while it counter-steers. The ground body gets the opposite forces.
//
// Stability aid: the steering angle is held within max(asin(clamp01(3 / (speed·espRatio))), slide angle).
// Aerodynamics: drag -(|v|²·aeroDrag)·v̂ always, downforce -(|v|²·aeroDownforce)·up while a wheel touches,
// both at aeroAppPointOffset along the body's forward axis.
//
// Contacts (the car body's collisions) are sorted into impacts (normal approach speed above impactThreeshold,
// or a fresh collision faster than impactMinSpeed) and drags (scraping); impacts are averaged into the onImpact
// event at a limited, slightly random rate; drags are smoothed into localDragPosition / localDragVelocity.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/car/CommonTools.h"
#include "game/car/GroundMaterialManager.h"

namespace sl {
class Collider;
class RigidBody;
class TypeRegistry;
} // namespace sl

namespace game {

class VehicleController : public sl::Component {
public:
    enum class BrakeMode { Slip = 0, Ratio = 1 };
    enum class UpdateRate { OnUpdate = 0, OnFixedUpdate = 1, Disabled = 2 };
    enum class PositionMode { Accurate = 0, Fast = 1 };

    struct Wheel {
        sl::Ref<sl::WheelCollider> wheelCollider;
        sl::Ref<sl::Transform> wheelTransform; // the visible wheel; optional
        bool steer = false;
        bool drive = false;
        bool brake = true;
        bool handbrake = false;
    };

    struct WheelData {
        Wheel wheel;
        sl::WheelCollider* collider = nullptr;
        sl::Transform* transform = nullptr;
        glm::vec3 origin{0.0f};       // world position of the collider's centre, m
        float forceDistance = 0.0f;   // contact point at rest up to the centre of mass, m
        float steerAngle = 0.0f;      // asked, degrees
        bool grounded = false;
        sl::WheelContact hit;
        const GroundMaterial* groundMaterial = nullptr;
        float suspensionCompression = 0.0f; // 0 extended ... 1 compressed
        float downforce = 0.0f;             // N
        glm::vec3 velocity{0.0f};           // m/s, in the contact plane
        glm::vec2 localVelocity{0.0f};      // m/s (x lateral, y longitudinal)
        glm::vec2 localRigForce{0.0f};      // N
        bool isBraking = false;
        float finalInput = 0.0f;
        glm::vec2 tireSlip{0.0f};  // m/s
        glm::vec2 tireForce{0.0f}; // N
        glm::vec2 dragForce{0.0f}; // N
        float angularVelocity = 0.0f; // rad/s
        float angularPosition = 0.0f; // rad
        std::string lastPhysicMaterial; // material name last looked up
        bool lookedUp = false;          // false until the first lookup (the "fresh empty material")
        sl::RaycastHit rayHit;
        float combinedTireSlip = 0.0f; // m/s
        float downforceRatio = 0.0f;
    };

    // Scene fields (defaults of a new component).
    std::vector<Wheel> wheels;
    sl::Ref<sl::Transform> centerOfMass;
    float tireFriction = 1.0f;        // friction coefficient of every tyre
    float antiRoll = 0.2f;            // 0 ... 1 of the way from contact to centre-of-mass height
    float maxSteerAngle = 35.0f;      // degrees
    float aeroDrag = 0.0f;            // N per (m/s)²
    float aeroDownforce = 1.0f;       // N per (m/s)²
    float aeroAppPointOffset = -0.5f; // m along the body's forward axis
    float maxSpeedForward = 27.78f;   // m/s
    float maxSpeedReverse = 12.0f;    // m/s
    float maxDriveForce = 2000.0f;    // N per driven wheel
    float forceCurveShape = 0.5f;     // bias; 0.5 linear fall-off to the top speed
    float maxDriveSlip = 4.0f;        // m/s
    float driveForceToMaxSlip = 1000.0f; // N
    float maxBrakeForce = 3000.0f;    // N per braked wheel
    float brakeForceToMaxSlip = 1000.0f; // N
    BrakeMode brakeMode = BrakeMode::Slip;
    float maxBrakeSlip = 2.0f;        // m/s
    float maxBrakeRatio = 0.5f;
    BrakeMode handbrakeMode = BrakeMode::Slip;
    float maxHandbrakeSlip = 10.0f;   // m/s
    float maxHandbrakeRatio = 1.0f;
    bool tcEnabled = false;
    float tcRatio = 1.0f;
    bool absEnabled = false;
    float absRatio = 1.0f;
    bool espEnabled = false;
    float espRatio = 0.5f;
    // Inputs, written by the car input before every physics step.
    float steerInput = 0.0f;     // -1 ... 1, positive steers right
    float throttleInput = 0.0f;  // -1 ... 1, negative drives backwards
    float brakeInput = 0.0f;     // 0 ... 1
    float handbrakeInput = 0.0f; // 0 ... 1
    UpdateRate spinUpdateRate = UpdateRate::OnUpdate;
    PositionMode wheelPositionMode = PositionMode::Accurate;
    bool disallowRuntimeChanges = false;
    bool disableWheelHitCorrection = false;
    bool disableSteerAngleCorrection = false;
    bool showContactGizmos = false;
    float sleepVelocity = 0.1f;       // m/s
    float steeringOverdrive = 0.0f;   // m
    float defaultGroundGrip = 1.0f;
    float defaultGroundDrag = 0.0f;
    bool processContacts = false;
    float impactThreeshold = 0.6f;    // m/s of normal speed
    float impactInterval = 0.2f;      // s
    float impactIntervalRandom = 0.4f; // fraction of the interval
    float impactMinSpeed = 2.0f;      // m/s
    sl::Event onImpact;
    sl::Event onReset; // after ResetVehicle has put the car back (the body deformation restores the body)
    bool computeExtendedTireData = false;
    std::string debugText;

    // Class-wide.
    static VehicleController* current; // the car raising onImpact, else null
    static constexpr float RpmToW = 0.10471976f;
    static constexpr float WToRpm = 9.549296f;

    // Read-only values.
    const std::vector<WheelData>& wheelData() const { return m_wheelData; }
    float speed() const { return m_speed; }           // m/s along the body's forward axis
    float speedAngle() const { return m_speedAngle; } // degrees, signed as speed
    sl::Transform* cachedTransform() const { return m_transform; }
    sl::RigidBody* cachedRigidbody() const { return m_rigidbody; }
    glm::vec3 localImpactPosition() const { return m_sumImpactPosition; }
    glm::vec3 localImpactVelocity() const { return m_sumImpactVelocity; }
    bool isHardImpact() const { return m_sumImpactHardness >= 0; }
    glm::vec3 localDragPosition() const { return m_localDragPosition; }
    glm::vec3 localDragVelocity() const { return m_localDragVelocity; }
    bool isHardDrag() const { return m_localDragHardness >= 0; }
    float lastStrongImpactTime() const { return m_lastStrongImpactTime; }

    void onEnable() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onCollisionBegin(const sl::Collision& collision) override;
    void onCollisionPersist(const sl::Collision& collision) override;

    // Puts the car upright 1.6 m above the level's reset point, facing its heading, at rest.
    void ResetVehicle();
    // Setup tool: fits each wheel collider to its wheel mesh (position and radius).
    void AdjustWheelColliders();

    // Per-wheel operations (public for tests and tools).
    void UpdateWheelCollider(sl::WheelCollider* collider);
    void UpdateSteering(WheelData& wd);
    void UpdateSuspension(WheelData& wd);
    void UpdateLocalFrame(WheelData& wd);
    void UpdateGroundMaterial(WheelData& wd);
    void ComputeTireForces(WheelData& wd);
    void ApplyTireForces(WheelData& wd);
    void UpdateWheelSleep(WheelData& wd);
    void UpdateTransform(WheelData& wd, float dt);
    void ComputeExtendedTireData(WheelData& wd, float referenceDownforce);
    float FixSteerAngle(const WheelData& wd, float inputSteerAngle) const;
    float ComputeDriveForce(float demandedForce, float maxForce);
    float GetWheelForceDistance(const sl::WheelCollider* collider) const;
    static float ComputeCombinedSlip(const glm::vec2& localVelocity, const glm::vec2& tireSlip);

    // Value sanitising of the tuning (scene editing tools call it after a change).
    void OnValidate();

private:
    friend void registerVehicleController(sl::TypeRegistry& registry);
    struct BrakeValues {
        float slip = 0.0f;
        float ratio = 0.0f;
    };
    BrakeValues ComputeBrakeValues(const WheelData& wd, BrakeMode mode, float maxSlip, float maxRatio) const;
    void SetupWheelCollider(sl::WheelCollider* collider);
    void UpdateGroundMaterialCached(const std::string& material, bool& lookedUp, std::string& cached,
                                    const GroundMaterial*& result) const;
    void FindColliders();
    void DisableCollidersRaycast();
    void EnableCollidersRaycast();
    void ProcessContacts(const sl::Collision& collision, bool forceImpact);
    void HandleImpacts();
    void UpdateDragState(const glm::vec3& dragPosition, const glm::vec3& dragVelocity, int dragHardness, float dt);
    int hardnessOf(const sl::Collider* collider);
    void frameWheels(bool all, float dt);

    sl::Transform* m_transform = nullptr;
    sl::RigidBody* m_rigidbody = nullptr;
    sl::Ref<sl::RigidBody> bodyRef_;
    sl::Ref<GroundMaterialManager> m_groundMaterialManager;
    std::vector<WheelData> m_wheelData;
    float m_speed = 0.0f;
    float m_speedAngle = 0.0f;
    bool m_usesHandbrake = false;
    BiasLerpContext m_forceBiasCtx;
    std::vector<sl::Ref<sl::Collider>> m_colliders;
    std::vector<int> m_colLayers;
    sl::WheelFrictionCurve m_colliderFriction{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

    // Contacts and impacts.
    int m_sumImpactCount = 0;
    glm::vec3 m_sumImpactPosition{0.0f};
    glm::vec3 m_sumImpactVelocity{0.0f};
    int m_sumImpactHardness = 0;
    float m_lastImpactTime = 0.0f;
    glm::vec3 m_localDragPosition{0.0f};
    glm::vec3 m_localDragVelocity{0.0f};
    int m_localDragHardness = 0;
    float m_lastStrongImpactTime = 0.0f;
    std::string m_lastImpactedMaterial;
    bool m_impactLookedUp = false;
    const GroundMaterial* m_impactedGroundMaterial = nullptr;
    uint64_t randomState_ = 0x9e3779b97f4a7c15ull; // the impact interval's spread, seeded per car
    float random(float lo, float hi);

    // Where a car without a level reset point goes back to: its pose when first enabled.
    bool haveStartPose_ = false;
    glm::vec3 startPosition_{0.0f};
    float startHeading_ = 0.0f;
};

// The level's reset point (LevelsHandlerScript::lastCheckPointPosition, published by the level layout as the
// level starts); null where no layout set one.
sl::Transform* levelResetPoint();
// Sets it (tests; scenes without a level layout).
void setLevelResetPoint(sl::Transform* point);

void registerVehicleController(sl::TypeRegistry& registry);

} // namespace game
