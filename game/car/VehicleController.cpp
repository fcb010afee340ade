/*
 * Drives a car by computing the tyre forces itself and adding them to the rigid body, while the
 * wheel colliders supply suspension, contact and load. onEnable builds one WheelData per
 * configured wheel, and that record carries the state between the steps. In each physics step a
 * wheel goes from contact to local velocity, ground material, tyre force, applied force and
 * finally sleep control, each stage reading what the earlier ones wrote. Steering and the visible
 * wheels are updated per frame, or inside the physics step when spin runs on the fixed update with
 * fast positioning. Resetting the car, fitting the colliders to the meshes and registering the
 * fields stand apart from that loop.
 */
#include "game/car/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/play/LevelsHandlerScript.h"

namespace game {

VehicleController* VehicleController::current = nullptr;

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kTwoPi = 6.2831853f;

// Zero counts as positive, so the result is never 0; the slip and force code below multiplies by
// it and relies on that.
float sgn(float x) { return x < 0.0f ? -1.0f : 1.0f; }
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// The limit must not be negative, because std::clamp needs its lower bound to be no greater than
// its upper one.
float clampAbs(float x, float limit) { return std::clamp(x, -limit, limit); }

// Unsigned angle between two vectors, degrees (0 for a zero vector).
float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float l = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (l < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    return std::acos(std::clamp(glm::dot(a, b) / l, -1.0f, 1.0f)) * kRadToDeg;
}

// A vector shorter than 0.00001 becomes zero instead of being divided by its tiny length, so a
// tyre without slip gets no force direction.
glm::vec2 normalized(const glm::vec2& v) {
    const float l = glm::length(v);
    return l > 0.00001f ? v / l : glm::vec2(0.0f);
}

} // namespace

// Null means that no reset point is set; ResetVehicle then falls back to the pose stored at the
// first enable.
sl::Transform* levelResetPoint() { return LevelsHandlerScript::lastCheckPointPosition.get(); }

void setLevelResetPoint(sl::Transform* point) {
    LevelsHandlerScript::lastCheckPointPosition = point ? sl::Ref<sl::Transform>(point) : sl::Ref<sl::Transform>();
}

// Each call advances the state, so the sequence depends only on the seed and the number of calls.
float VehicleController::random(float lo, float hi) {
    randomState_ += 0x9e3779b97f4a7c15ull; // SplitMix64
    uint64_t z = randomState_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, giving u in 0 up to but not including 1. A value of
    // 8388608 gives u = 0.5, so random(2, 4) returns 3.
    const float u = static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * u;
}

// Keeps the limits usable as clamp bounds, and holds the two force-to-slip divisors at 1 N or more
// so that the division in ComputeTireForces stays finite.
void VehicleController::OnValidate() {
    maxDriveSlip = std::max(maxDriveSlip, 0.0f);
    maxBrakeSlip = std::max(maxBrakeSlip, 0.0f);
    maxHandbrakeSlip = std::max(maxHandbrakeSlip, 0.0f);
    maxDriveForce = std::max(maxDriveForce, 0.0f);
    maxBrakeForce = std::max(maxBrakeForce, 0.0f);
    maxSpeedForward = std::max(maxSpeedForward, 0.0f);
    maxSpeedReverse = std::max(maxSpeedReverse, 0.0f);
    driveForceToMaxSlip = std::max(driveForceToMaxSlip, 1.0f);
    brakeForceToMaxSlip = std::max(brakeForceToMaxSlip, 1.0f);
}

// ---- Enabling ---------------------------------------------------------------------------------------------

void VehicleController::onEnable() {
    m_transform = &transform();
    m_rigidbody = object().findComponent<sl::RigidBody>();
    bodyRef_ = m_rigidbody ? sl::Ref<sl::RigidBody>(m_rigidbody) : sl::Ref<sl::RigidBody>();
    m_groundMaterialManager = sl::Ref<GroundMaterialManager>(scene().findComponent<GroundMaterialManager>());
    // Runs at the first enable only, so switching the car off and on elsewhere does not move its
    // fallback reset pose. Mixing the path into the seed gives cars at different paths different
    // sequences; doing it a second time with the same path would cancel the first.
    if (!haveStartPose_) {
        haveStartPose_ = true;
        startPosition_ = m_transform->position();
        startHeading_ = m_transform->eulerAngles().y;
        randomState_ ^= std::hash<std::string>{}(object().path());
    }
    OnValidate();
    FindColliders();
    if (!m_rigidbody) {
        SL_LOG_ERROR("game", object().path() << ": VehicleController needs a RigidBody on its object; disabled");
        setEnabled(false);
        return;
    }
    m_rigidbody->setMaxAngularVelocity(14.0f);
    m_rigidbody->setMaxDepenetrationVelocity(8.0f);
    // Has to come before the wheel loop, because GetWheelForceDistance measures from the centre of
    // mass. The marker's world position is converted to the car's local space.
    if (centerOfMass)
        m_rigidbody->setCenterOfMass(m_transform->inverseTransformPoint(centerOfMass->position()));

    if (wheels.empty()) {
        SL_LOG_WARN("game", object().path()
                                << ": VehicleController: the wheels property is empty. Configure the wheels and "
                                   "their wheel colliders first. Component disabled.");
        setEnabled(false);
        return;
    }
    m_usesHandbrake = false;
    // Each enable starts from fresh wheel records, so spin, slip and cached ground materials do
    // not survive a disable.
    m_wheelData.assign(wheels.size(), WheelData{});
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelData& wd = m_wheelData[i];
        wd.wheel = wheels[i];
        wd.collider = wheels[i].wheelCollider.get();
        wd.transform = wd.collider ? &wd.collider->transform() : nullptr;
        // A wheel without a collider keeps its entry, so m_wheelData and wheels share indices; the
        // loops over the wheels skip it.
        if (!wd.collider)
            SL_LOG_ERROR("game", "A wheel collider is missing in the list of wheels of this vehicle: " << object().path()
                                                                                                   << " (wheel " << i << ")");
        if (wheels[i].handbrake)
            m_usesHandbrake = true;
        // Sets the suspension's target position first, since GetWheelForceDistance reads it on the
        // next line.
        UpdateWheelCollider(wd.collider);
        wd.forceDistance = GetWheelForceDistance(wd.collider);
    }
    if (auto* first = object().findComponentInChildren<sl::WheelCollider>())
        first->configureSubsteps(1000.0f, 1, 1);
    // The second UpdateWheelCollider recomputes the target with the spring as clamped by the
    // first. With a load of 3000 N, 0.2 m of travel and a spring of 200000, the first pass sets
    // target 0.075 and cuts the spring to 150000; this pass then sets target 0.1.
    for (WheelData& wd : m_wheelData) {
        SetupWheelCollider(wd.collider);
        UpdateWheelCollider(wd.collider);
    }
    m_impactLookedUp = false; // the first contact always looks its material up
    m_impactedGroundMaterial = nullptr;
}

void VehicleController::onStart() {
    // A car switched on while the scene is still being created (the vehicle router does that) can come to life
    // before the scene's ground materials do: look again once everything has been created.
    if (!m_groundMaterialManager)
        m_groundMaterialManager = sl::Ref<GroundMaterialManager>(scene().findComponent<GroundMaterialManager>());
}

// Walks the object tree with an explicit stack and skips inactive children together with
// everything below them. m_colliders and m_colLayers are filled in pairs and must stay the same
// length, as EnableCollidersRaycast matches them by index.
void VehicleController::FindColliders() {
    m_colliders.clear();
    m_colLayers.clear();
    std::vector<sl::SceneObject*> stack{&object()};
    while (!stack.empty()) {
        sl::SceneObject* o = stack.back();
        stack.pop_back();
        for (sl::Collider* c : o->findComponents<sl::Collider>()) {
            m_colliders.push_back(sl::Ref<sl::Collider>(c));
            m_colLayers.push_back(o->layer());
        }
        for (sl::Transform* child : o->transform().children())
            if (child->object().activeSelf())
                stack.push_back(&child->object());
    }
}

// Moves the car's own colliders to the layer that rays ignore. Each call needs a matching
// EnableCollidersRaycast before anything else casts rays at the car.
void VehicleController::DisableCollidersRaycast() {
    for (auto& c : m_colliders)
        if (c)
            c->object().setLayer(sl::kIgnoreRaycastLayer);
}

// Puts back the layers recorded by FindColliders, so a layer changed after that walk is
// overwritten here.
void VehicleController::EnableCollidersRaycast() {
    for (size_t i = 0; i < m_colliders.size(); ++i)
        if (m_colliders[i])
            m_colliders[i]->object().setLayer(m_colLayers[i]);
}

void VehicleController::SetupWheelCollider(sl::WheelCollider* collider) {
    if (!collider)
        return;
    collider->setForwardFriction(m_colliderFriction);
    collider->setSidewaysFriction(m_colliderFriction);
    // The same tiny torque that UpdateWheelSleep keeps on a wheel as long as the car is not
    // allowed to rest.
    collider->setMotorTorque(0.00001f);
}

// Fits the spring to the weight the wheel carries. It runs again in every step unless
// disallowRuntimeChanges is set, so a change in sprung mass or travel is picked up.
void VehicleController::UpdateWheelCollider(sl::WheelCollider* collider) {
    if (!collider || !collider->enabled())
        return;
    sl::SuspensionSpring s = collider->suspensionSpring();
    const float d = std::max(collider->suspensionDistance(), 1e-4f);
    const float w = collider->sprungMass() * sl::PhysicsWorld::kGravity;
    if (w <= 0.0f || s.spring <= 0.0f)
        return; // the world shares the mass out at its first step
    // The target is the share of the travel that the resting load compresses: 3000 N on a 30000
    // N/m spring is 0.1 m, which is 0.5 of a 0.2 m travel.
    s.targetPosition = clamp01((w / s.spring) / d);
    // Bounds the spring so that the resting load compresses it by between a tenth of the travel
    // and all of it. For 3000 N and 0.2 m that is 15000 to 150000 N/m.
    s.spring = std::clamp(s.spring, w / d, w / (0.1f * d));
    collider->setSuspensionSpring(s);
}

// Height of the centre of mass above the tyre's lowest point with the suspension at its target, in
// the car's local space. With the centre at 0.5, the wheel at 0.6, radius 0.3, target 0.5 and
// travel 0.2 it is -0.1 + 0.3 + 0.1 = 0.3 m. ApplyTireForces scales it by antiRoll.
float VehicleController::GetWheelForceDistance(const sl::WheelCollider* collider) const {
    if (!collider || !m_rigidbody)
        return 0.0f;
    const glm::vec3 com = m_rigidbody->centerOfMass();
    const glm::vec3 local = m_transform->inverseTransformPoint(collider->transform().position());
    return com.y - local.y + collider->radius() +
           (1.0f - collider->suspensionSpring().targetPosition) * collider->suspensionDistance();
}

// ---- Per frame and per step -------------------------------------------------------------------------------

void VehicleController::frameWheels(bool all, float dt) {
    // The layers are swapped only for accurate positioning of an interpolated body, where
    // UpdateTransform casts rays from the displayed pose. Nothing may return between the swap and
    // the restore, or the car would stay invisible to rays.
    const bool swap = m_rigidbody && m_rigidbody->interpolate() && wheelPositionMode == PositionMode::Accurate;
    if (swap)
        DisableCollidersRaycast();
    for (WheelData& wd : m_wheelData) {
        if (!wd.collider)
            continue;
        UpdateSteering(wd);
        if (all)
            UpdateTransform(wd, dt);
    }
    if (swap)
        EnableCollidersRaycast();
}

void VehicleController::onFrame() {
    // onPhysicsStep tests the same condition and then does this work itself, so steering and
    // meshes are handled in just one of the two places. With spin disabled the wheels still steer
    // here, but their meshes are left alone.
    const bool fastFixed = spinUpdateRate == UpdateRate::OnFixedUpdate && wheelPositionMode == PositionMode::Fast;
    if (!fastFixed)
        frameWheels(spinUpdateRate != UpdateRate::Disabled, time().frameDelta);
    if (processContacts)
        UpdateDragState(glm::vec3(0.0f), glm::vec3(0.0f), m_localDragHardness, time().frameDelta);
}

void VehicleController::onPhysicsStep() {
    sl::RigidBody* rb = m_rigidbody;
    if (!rb || !bodyRef_)
        return;
    // The inputs are clamped in place, so whoever reads them after the step sees the limited
    // values. ComputeTireForces counts on these ranges when it weighs throttle against brake.
    throttleInput = std::clamp(throttleInput, -1.0f, 1.0f);
    brakeInput = clamp01(brakeInput);
    handbrakeInput = clamp01(handbrakeInput);

    const glm::vec3 v = rb->velocity();
    const glm::vec3 fwd = m_transform->forward();
    m_speed = glm::dot(v, fwd);
    // Carries the sign of the speed: 0 when driving straight ahead, -180 when reversing straight
    // back. UpdateSteering uses it only at positive speed, where it lies between 0 and 90 degrees.
    m_speedAngle = angleBetween(v, fwd) * (m_speed < 0.0f ? -1.0f : 1.0f);

    // The load each wheel would carry if the weight were shared evenly. A 1200 kg car on four
    // wheels gives the weight of 300 kg, and a downforceRatio of 1 means exactly that share.
    float referenceDownforce = 0.0f;
    if (computeExtendedTireData && !m_wheelData.empty())
        referenceDownforce = rb->mass() * sl::PhysicsWorld::kGravity / static_cast<float>(m_wheelData.size());

    const bool fastFixed = spinUpdateRate == UpdateRate::OnFixedUpdate && wheelPositionMode == PositionMode::Fast;
    int grounded = 0;
    for (WheelData& wd : m_wheelData) {
        if (!wd.collider)
            continue;
        if (!disallowRuntimeChanges)
            UpdateWheelCollider(wd.collider);
        if (fastFixed)
            UpdateSteering(wd);
        // The order matters from here on: the contact feeds the local velocity, that and the
        // ground material feed the tyre forces, and UpdateWheelSleep reads the braking state
        // ComputeTireForces has just set.
        UpdateSuspension(wd);
        UpdateLocalFrame(wd);
        UpdateGroundMaterial(wd);
        ComputeTireForces(wd);
        ApplyTireForces(wd);
        UpdateWheelSleep(wd);
        if (fastFixed)
            UpdateTransform(wd, sl::Time::kPhysicsStep);
        if (computeExtendedTireData)
            ComputeExtendedTireData(wd, referenceDownforce);
        if (wd.grounded)
            ++grounded;
    }

    // Aerodynamics.
    const float s = glm::dot(v, v);
    // The zero test protects the division by the speed below, and a sleeping body is given no
    // force. Drag grows with the square of the speed: at 20 m/s an aeroDrag of 0.5 gives 200 N
    // against the motion.
    if (s > 0.0f && !rb->isSleeping()) {
        const glm::vec3 at = rb->position() + fwd * aeroAppPointOffset;
        const glm::vec3 drag = -(s * aeroDrag) * (v / std::sqrt(s));
        if (aeroDrag != 0.0f)
            rb->addForceAtPosition(drag, at);
        // Downforce needs at least one wheel on the ground and pushes along the car's own down
        // axis, so it does not pull an airborne car.
        if (grounded > 0 && aeroDownforce != 0.0f)
            rb->addForceAtPosition(-(s * aeroDownforce) * m_transform->up(), at);
    }
    if (processContacts)
        HandleImpacts();
}

void VehicleController::UpdateSteering(WheelData& wd) {
    float angle = 0.0f;
    if (wd.wheel.steer) {
        if (espEnabled && m_speed > 0.0f) {
            // Narrows the steering as speed rises. With espRatio 0.5 the limit at 20 m/s is asin(3
            // / 10), about 17.5 degrees, while up to 6 m/s it is 90. The speed angle can widen it
            // again, so a sliding car may still steer as far as its slide angle.
            const float limit = std::max(std::asin(clamp01(3.0f / (m_speed * espRatio))) * kRadToDeg, m_speedAngle);
            angle = std::clamp(maxSteerAngle * steerInput, -limit, limit);
        } else {
            angle = maxSteerAngle * steerInput;
        }
    }
    // Stores the angle before correction. UpdateTransform applies it on top of the collider's own
    // rotation, so a corrected angle would count that rotation twice.
    wd.steerAngle = angle;
    if (!disableSteerAngleCorrection)
        angle = FixSteerAngle(wd, angle);
    if (wd.collider)
        wd.collider->setSteerAngle(angle);
}

// Turns an angle about the collider's own axis into the heading it produces in the car's plane:
// the steered forward vector is flattened onto that plane and measured from the car's forward,
// negative to the left. A collider already turned 2 degrees to the right about the car's up axis
// makes 10 into 12.
float VehicleController::FixSteerAngle(const WheelData& wd, float a) const {
    if (!wd.transform)
        return a;
    const glm::vec3 up = wd.transform->up();
    const glm::vec3 f = glm::angleAxis(glm::radians(a), up) * wd.transform->forward();
    const glm::vec3 carUp = m_transform->up();
    const glm::vec3 p = f - carUp * glm::dot(f, carUp);
    const float angle = angleBetween(m_transform->forward(), p);
    return glm::dot(m_transform->right(), p) < 0.0f ? -angle : angle;
}

void VehicleController::UpdateSuspension(WheelData& wd) {
    sl::WheelCollider& c = *wd.collider;
    wd.grounded = c.getGroundHit(wd.hit);
    wd.origin = wd.transform->transformPoint(c.center());
    const float reach = c.suspensionDistance() + c.radius();
    // The ray replaces only the contact's point and normal; the force and directions stay those of
    // the collider. If the ray misses, the collider's own contact stands.
    if (wd.grounded && !disableWheelHitCorrection) {
        sl::RaycastHit rh;
        sl::RayQuery q;
        q.ignoreBody = m_rigidbody;
        if (scene().system<sl::PhysicsWorld>().raycast(wd.origin, -wd.transform->up(), reach, rh, q)) {
            wd.hit.point = rh.point;
            wd.hit.normal = rh.normal;
        }
    }
    if (wd.grounded) {
        const float y = wd.transform->inverseTransformPoint(wd.hit.point).y;
        // 0 is fully extended and 1 fully compressed. With radius 0.3 and travel 0.2, a contact
        // 0.4 below the wheel's origin gives 1 - 0.1 / 0.2 = 0.5. The result is not clamped, so a
        // contact closer than the radius gives more than 1.
        wd.suspensionCompression = 1.0f - (-y - c.radius()) / std::max(c.suspensionDistance(), 1e-4f);
        wd.hit.force = std::max(wd.hit.force, 0.0f);
        wd.downforce = wd.hit.force;
    } else {
        wd.suspensionCompression = 0.0f;
        wd.downforce = 0.0f;
    }
}

void VehicleController::UpdateLocalFrame(WheelData& wd) {
    sl::WheelCollider& c = *wd.collider;
    const glm::vec3 axis = wd.transform->up();
    // In the air the contact is placed at the bottom of the fully extended wheel, so a point
    // velocity can still be taken. Clearing the collider keeps an old ground body out of the lines
    // below.
    if (!wd.grounded) {
        wd.hit.point = wd.origin - axis * (c.suspensionDistance() + c.radius());
        wd.hit.normal = axis;
        wd.hit.collider = nullptr;
    }
    glm::vec3 v = m_rigidbody->pointVelocity(wd.hit.point);
    // Velocity is taken relative to the body underneath, so a car at rest on a moving platform
    // shows no slip.
    if (wd.hit.collider)
        if (sl::RigidBody* other = wd.hit.collider->attachedRigidBody())
            v -= other->pointVelocity(wd.hit.point);
    wd.velocity = v - wd.hit.normal * glm::dot(v, wd.hit.normal);
    // Throughout the tyre code y is the rolling direction and x the sideways one.
    wd.localVelocity.y = glm::dot(wd.hit.forwardDir, wd.velocity);
    wd.localVelocity.x = glm::dot(wd.hit.sidewaysDir, wd.velocity);
    if (!wd.grounded) {
        wd.localRigForce = glm::vec2(0.0f);
        return;
    }
    const float v2 = glm::dot(wd.velocity, wd.velocity);
    // Fades in the slope-holding force: 0 from 1 m/s upwards, 1 at 0.5 m/s and below, and 0.5 at a
    // squared speed of 0.625.
    const float t = clamp01((v2 - 1.0f) / (0.25f - 1.0f));
    glm::vec2 h(0.0f);
    if (t > 0.0f) {
        const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
        const float un = glm::dot(worldUp, wd.hit.normal);
        // Builds a vertical force whose part along the normal equals the wheel load; what remains
        // after removing that part points uphill and balances the slope. At 3000 N on a 10 degree
        // slope that is 3000 · tan 10°, about 529 N. The fixed value avoids dividing by nearly
        // zero on walls and ceilings.
        glm::vec3 g = un > 0.000001f ? worldUp * wd.hit.force / un : worldUp * 100000.0f;
        g -= wd.hit.normal * glm::dot(g, wd.hit.normal);
        h = glm::vec2(glm::dot(wd.hit.sidewaysDir, g), glm::dot(wd.hit.forwardDir, g)) * t;
    }
    // The mass this wheel is holding up, capped at its sprung mass so that a load peak on landing
    // does not inflate the force below.
    const float m = std::clamp(wd.hit.force / sl::PhysicsWorld::kGravity, 0.0f, c.sprungMass());
    // The force that would take away half of the wheel's velocity in one step, plus the slope
    // hold. With 300 kg, 1 m/s and a step of 0.02 s it is -7500 N. ComputeTireForces cuts it down
    // to what the friction allows.
    wd.localRigForce = -(0.5f * m) * wd.localVelocity / sl::Time::kPhysicsStep + h;
}

// Asks the manager only when the material name changes. lookedUp is needed because an empty name
// is a valid key and would otherwise match the empty cache at first contact. Without a manager the
// flag is left alone, so the first lookup still happens once there is one.
void VehicleController::UpdateGroundMaterialCached(const std::string& material, bool& lookedUp, std::string& cached,
                                                   const GroundMaterial*& result) const {
    const GroundMaterialManager* manager = m_groundMaterialManager.get();
    if (!manager) {
        result = nullptr;
        return;
    }
    if (!lookedUp || material != cached) {
        lookedUp = true;
        cached = material;
        result = manager->GetGroundMaterial(material);
    }
}

// A wheel in the air keeps its last material, so landing on the same surface needs no new lookup.
void VehicleController::UpdateGroundMaterial(WheelData& wd) {
    if (!wd.grounded)
        return;
    static const std::string kNone;
    UpdateGroundMaterialCached(wd.hit.collider ? wd.hit.collider->material().name : kNone, wd.lookedUp,
                               wd.lastPhysicMaterial, wd.groundMaterial);
}

// Slip mode gives a fixed slip bound in m/s, while ratio mode lets slip grow with the rolling
// speed. At 20 m/s and full brake excess, a maxSlip of 4 holds the wheel 4 m/s below the road
// speed and a maxRatio of 0.5 holds it 10 m/s below.
VehicleController::BrakeValues VehicleController::ComputeBrakeValues(const WheelData& wd, BrakeMode mode, float maxSlip,
                                                                     float maxRatio) const {
    if (mode == BrakeMode::Slip)
        return {maxSlip, 1.0f};
    return {std::fabs(wd.localVelocity.y), maxRatio};
}

// Takes the wanted force d and the largest force m, both in newtons, and returns a signed force.
// Below top speed a throttle against the motion gets its full force, while one along it is limited
// by a curve over the remaining share of top speed.
float VehicleController::ComputeDriveForce(float d, float m) {
    const float top = m_speed < 0.0f ? maxSpeedReverse : maxSpeedForward;
    const float a = std::fabs(m_speed);
    const bool opposes = (d > 0.0f && m_speed < 0.0f) || (d < 0.0f && m_speed > 0.0f);
    if (a < top) {
        if (opposes)
            return clampAbs(d, m);
        const float mm = m * CommonTools::BiasedLerp(1.0f - a / top, forceCurveShape, m_forceBiasCtx);
        return clampAbs(d, std::fabs(mm));
    }
    // At or above top speed the car is held back in proportion to the excess, up to the full m at
    // twice the top speed. With top 20, speed 25 and m 4000 this is -1000 N. Opposite throttle
    // adds to it, so d = -2000 gives -3000 N, and throttle along the motion is ignored.
    const float r = std::max(top > 0.0f ? 1.0f - a / top : -1.0f, -1.0f) * m * sgn(m_speed);
    return opposes ? clampAbs(r + d, m) : r;
}

void VehicleController::ComputeTireForces(WheelData& wd) {
    const float radius = std::max(wd.collider->radius(), 1e-3f);
    float brakeSlip = 0.0f, brakeRatio = 0.0f;
    const float input = wd.wheel.drive ? throttleInput : 0.0f;
    float slipLimit = maxDriveSlip;
    // When the throttle works against the rolling direction, the limit grows by the rolling speed
    // so the wheel can turn the other way. With maxDriveSlip 4 and the wheel rolling back at 5 m/s
    // under forward throttle it becomes 9.
    if (sgn(input) != sgn(wd.localVelocity.y))
        slipLimit -= wd.localVelocity.y * sgn(input);

    float b = 0.0f;
    auto useHandbrake = [&] {
        const BrakeValues bv = ComputeBrakeValues(wd, handbrakeMode, maxHandbrakeSlip, maxHandbrakeRatio);
        brakeSlip = bv.slip;
        brakeRatio = bv.ratio;
    };
    auto useService = [&] {
        const BrakeValues bv = ComputeBrakeValues(wd, brakeMode, maxBrakeSlip, maxBrakeRatio);
        brakeSlip = bv.slip;
        brakeRatio = bv.ratio;
    };
    // With both brakes on a wheel the stronger input decides the amount and the slip settings, and
    // a tie goes to the handbrake.
    if (wd.wheel.brake && wd.wheel.handbrake) {
        b = std::max(brakeInput, handbrakeInput);
        if (handbrakeInput >= brakeInput)
            useHandbrake();
        else
            useService();
    } else if (wd.wheel.brake) {
        b = brakeInput;
        useService();
    } else if (wd.wheel.handbrake) {
        b = handbrakeInput;
        useHandbrake();
    }

    float force;
    // Throttle and brake cancel out: 0.3 against 0.8 leaves 0.5 of braking, 0.8 against 0.3 leaves
    // 0.5 of drive. Equal inputs, both zero included, take the drive branch with input 0. A
    // braking force is an unsigned size, a drive force has a sign.
    if (std::fabs(input) < b) {
        wd.finalInput = b - std::fabs(input);
        wd.isBraking = true;
        force = wd.finalInput * maxBrakeForce;
    } else {
        wd.finalInput = (std::fabs(input) - b) * sgn(input);
        wd.isBraking = false;
        force = ComputeDriveForce(wd.finalInput * maxDriveForce, maxDriveForce);
    }

    if (wd.grounded) {
        // Traction control pulls the slip limit towards 0.1 m/s: a limit of 4 with tcRatio 0.5
        // becomes 2.05. The brake counterpart acts only while the service brake outweighs the
        // handbrake, so the handbrake can still lock a wheel.
        if (tcEnabled)
            slipLimit = lerp(slipLimit, 0.1f, tcRatio);
        if (absEnabled && brakeInput > handbrakeInput) {
            brakeSlip = lerp(brakeSlip, 0.1f, absRatio);
            brakeRatio = lerp(brakeRatio, brakeRatio * 0.1f, absRatio);
        }
    }

    if (!wd.grounded) {
        wd.tireSlip = glm::vec2(0.0f);
        wd.tireForce = glm::vec2(0.0f);
        wd.dragForce = glm::vec2(0.0f);
    } else {
        wd.tireSlip.x = wd.localVelocity.x;
        // Uses the angular velocity left by the previous step; this step's value is set at the end
        // of the function.
        wd.tireSlip.y = wd.localVelocity.y - wd.angularVelocity * radius;
        float grip = defaultGroundGrip, drag = defaultGroundDrag;
        if (wd.groundMaterial) {
            grip = wd.groundMaterial->grip;
            drag = wd.groundMaterial->drag;
        }
        // The largest force the tyre can pass, shared between both directions further down.
        const float g = grip * tireFriction * wd.downforce;
        if (g <= 0.0f) {
            // No load on the tyre: it passes no force, whatever the slip.
            wd.tireForce = glm::vec2(0.0f);
            wd.dragForce = glm::vec2(0.0f);
        } else {
            float minSlip;
            if (wd.isBraking) {
                // Raises the forward slip so that braking gets a share of the grip while the tyre
                // slides sideways. With 1500 N wanted, sideways slip 2 and g = 3000 the minimum is
                // 1 m/s, which gives the forward direction about 1342 N.
                minSlip = std::clamp(std::fabs(force * wd.tireSlip.x) / g, 0.0f,
                                     std::max(std::fabs(wd.localVelocity.y * brakeRatio), brakeSlip));
            } else {
                minSlip = std::min(std::fabs(force * wd.tireSlip.x) / g, slipLimit);
                // At a standstill the slip could be zero, and normalized() would then leave no
                // grip for the drive force in this step.
                if (minSlip < 0.1f && force != 0.0f)
                    minSlip = 0.1f;
            }
            if (std::fabs(wd.tireSlip.y) < minSlip)
                wd.tireSlip.y = minSlip * sgn(wd.tireSlip.y);

            // Friction of size g against the slip, whose components cap each direction. A slip of
            // (3, 4) with g = 5000 allows 3000 N sideways and 4000 N along the wheel.
            const glm::vec2 r = -g * normalized(wd.tireSlip);
            const float rx = std::fabs(r.x), ry = std::fabs(r.y);
            wd.tireForce.x = clampAbs(wd.localRigForce.x, rx);
            if (wd.isBraking) {
                const float limit = std::min(ry, force);
                // Braking uses the force that slows the wheel's motion, held to the grip and to
                // the brake force. It fades with the speed, so brakes do not push a stopped car
                // backwards.
                wd.tireForce.y = clampAbs(wd.localRigForce.y, limit);
            } else {
                wd.tireForce.y = clampAbs(force, ry);
            }
            // Rolling drag grows with the square of the speed: g = 3000, drag 1 and 10 m/s give
            // 300 N against the motion.
            wd.dragForce = -(g * glm::length(wd.localVelocity) * drag * 0.001f) * wd.localVelocity;
        }
    }

    const float k = wd.isBraking ? brakeForceToMaxSlip : driveForceToMaxSlip;
    // The force the tyre could not pass becomes slip. With 5000 N wanted, 3000 N passed and
    // driveForceToMaxSlip at 4000, half of the slip limit is used. In the air nothing is passed,
    // so the whole force counts.
    const float ratio = clamp01((std::fabs(force) - std::fabs(wd.tireForce.y)) / std::max(k, 1.0f));
    float w;
    if (wd.isBraking)
        w = std::clamp(-ratio * wd.localVelocity.y * brakeRatio, -brakeSlip, brakeSlip);
    else
        w = slipLimit * ratio * sgn(force);
    // Without excess force the wheel rolls at road speed. Full brake excess in slip mode stops it
    // altogether if the rolling speed is within brakeSlip.
    wd.angularVelocity = (w + wd.localVelocity.y) / radius;
}

void VehicleController::ApplyTireForces(WheelData& wd) {
    if (!wd.grounded || m_rigidbody->isSleeping())
        return; // a resting car stays asleep; the wheel colliders do nothing on it either
    if (!disallowRuntimeChanges)
        wd.forceDistance = GetWheelForceDistance(wd.collider);
    const glm::vec3 axis = wd.transform->up();
    // Raises the point where the sideways force acts. At antiRoll 0 it stays at the contact and
    // rolls the body most; at 1 it is near the height of the centre of mass, where little roll is
    // left.
    glm::vec3 p = wd.hit.point + axis * (antiRoll * wd.forceDistance);
    const glm::vec3 fy = wd.hit.forwardDir * (wd.tireForce.y + wd.dragForce.y);
    const glm::vec3 fx = wd.hit.sidewaysDir * (wd.tireForce.x + wd.dragForce.x);
    // When the sideways slip has the opposite sign to the steering angle, the side force moves
    // forward by steeringOverdrive, which gives a steered front wheel more leverage to turn the
    // car.
    if (wd.wheel.steer && wd.steerAngle != 0.0f && sgn(wd.steerAngle) != sgn(wd.tireSlip.x))
        p += wd.hit.forwardDir * steeringOverdrive;
    m_rigidbody->addForceAtPosition(fy, wd.hit.point);
    m_rigidbody->addForceAtPosition(fx, p);
    // A movable body under the wheel receives the opposite forces at the same points, so the pair
    // adds no momentum overall.
    if (wd.hit.collider)
        if (sl::RigidBody* other = wd.hit.collider->attachedRigidBody())
            if (!other->isKinematic()) {
                other->addForceAtPosition(-fy, wd.hit.point);
                other->addForceAtPosition(-fx, p);
            }
}

// Drops the torque to zero only when the wheel is slow, the last strong impact is more than 0.2 s
// old and a brake is holding the car. If any of these fails, the tiny torque comes back.
void VehicleController::UpdateWheelSleep(WheelData& wd) {
    const bool slow = glm::length(wd.localVelocity) < sleepVelocity;
    const bool calm = time().now() - m_lastStrongImpactTime > 0.2;
    const bool held = (wd.isBraking && wd.finalInput > 0.01f) || (m_usesHandbrake && handbrakeInput > 0.1f);
    wd.collider->setMotorTorque(slow && calm && held ? 0.0f : 0.00001f);
}

void VehicleController::UpdateTransform(WheelData& wd, float dt) {
    sl::WheelCollider& c = *wd.collider;
    sl::Transform* mesh = wd.wheel.wheelTransform.get();
    // Without a mesh there is nothing to move, but rayHit is still filled from the physics contact
    // for its readers.
    if (!mesh) {
        wd.rayHit.point = wd.hit.point;
        wd.rayHit.normal = wd.hit.normal;
        return;
    }
    // Wrapping at a full turn keeps the angle small, so adding a tiny step to it does not lose
    // precision on long drives.
    wd.angularPosition = std::fmod(wd.angularPosition + wd.angularVelocity * dt, kTwoPi);
    const glm::vec3 axis = wd.transform->up();
    // The collider's centre in the pose shown this frame (interpolated between steps).
    const glm::vec3 origin = wd.transform->transformPoint(c.center());
    float d;
    if (wheelPositionMode == PositionMode::Fast) {
        // Both modes put the wheel's centre 0.95 of the radius above the ground. With radius 0.3,
        // travel 0.2 and ground 0.4 below, the compression of 0.5 gives 0.1 + 0.015 = 0.115 here,
        // and the ray gives 0.4 - 0.285 = 0.115. Fast mode uses the last step's compression
        // instead of casting a ray.
        d = c.suspensionDistance() * (1.0f - wd.suspensionCompression) + 0.05f * c.radius();
        wd.rayHit.point = wd.hit.point;
        wd.rayHit.normal = wd.hit.normal;
    } else {
        sl::RayQuery q;
        q.ignoreBody = m_rigidbody;
        if (scene().system<sl::PhysicsWorld>().raycast(origin, -axis, c.suspensionDistance() + c.radius(), wd.rayHit, q))
            d = wd.rayHit.distance - 0.95f * c.radius();
        else
            d = c.suspensionDistance() + 0.05f * c.radius();
    }
    mesh->setPosition(wd.transform->position() - axis * d);
    mesh->setRotation(wd.transform->rotation() *
                      sl::eulerToQuat({wd.angularPosition * kRadToDeg, wd.steerAngle, 0.0f}));
}

void VehicleController::ComputeExtendedTireData(WheelData& wd, float referenceDownforce) {
    wd.combinedTireSlip = ComputeCombinedSlip(wd.localVelocity, wd.tireSlip);
    wd.downforceRatio = referenceDownforce > 0.0f ? wd.hit.force / referenceDownforce : 0.0f;
}

float VehicleController::ComputeCombinedSlip(const glm::vec2& lv, const glm::vec2& ts) {
    const float speed = glm::length(lv);
    if (speed > 0.01f) {
        // Weights the sideways slip by its share of the motion, so small drift angles count for
        // little. A local velocity of (3, 4) with slip (3, 0) gives 3 · 3 / 5 = 1.8. At 0.01 m/s
        // or less the plain slip length is used, which avoids dividing by nearly zero.
        const float lateral = ts.x * lv.x / speed;
        return std::sqrt(lateral * lateral + ts.y * ts.y);
    }
    return glm::length(ts);
}

// ---- Reset ----------------------------------------------------------------------------------------------------

void VehicleController::ResetVehicle() {
    // Looks the body up afresh, so it does not depend on onEnable having stored one.
    sl::RigidBody* rb = object().findComponent<sl::RigidBody>();
    if (!rb)
        return;
    glm::vec3 position = startPosition_;
    float heading = startHeading_;
    if (const sl::Transform* r = levelResetPoint()) {
        position = r->position();
        heading = r->localEulerAngles().y;
    } else {
        SL_LOG_INFO("game", object().path() << ": no level reset point; the car goes back to where it started");
    }
    // Only the heading is kept, so a car lying on its roof comes back upright.
    rb->setRotation(sl::eulerToQuat({0.0f, heading, 0.0f}));
    // Sets the car 1.6 m above the point, leaving it to drop onto its wheels. Both velocities are
    // cleared before onReset fires, so listeners find the car already moved and at rest.
    rb->setPosition(position + glm::vec3(0.0f, 1.6f, 0.0f));
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
    onReset.invoke();
}

// Works from the configured wheels rather than m_wheelData, so it can run without the component
// having been enabled.
void VehicleController::AdjustWheelColliders() {
    for (const Wheel& w : wheels) {
        sl::WheelCollider* c = w.wheelCollider.get();
        if (!c)
            continue;
        sl::Transform* mesh = w.wheelTransform.get();
        if (!mesh) {
            SL_LOG_ERROR("game", c->object().name() << ": A Wheel transform is required");
            continue;
        }
        // The collider goes half the travel above the mesh, which leaves the modelled wheel
        // position in the middle of the suspension's range: 0.1 m up for a travel of 0.2 m.
        c->transform().setPositionAndRotation(mesh->position() + mesh->up() * (0.5f * c->suspensionDistance()),
                                              mesh->rotation());
        // Our wheel meshes are primitives or models whose size the transform's scale gives: the wheel's
        // diameter is its scale along the vertical axis.
        const glm::vec3 s = mesh->lossyScale();
        if (std::fabs(s.y - s.z) > 0.02f)
            SL_LOG_WARN("game", mesh->object().name()
                                    << ": The Wheel mesh might not be a correct wheel. The calculated radius is "
                                       "different along forward and vertical axis.");
        // The vertical scale decides even after the warning above: a scale of 0.66 gives a radius
        // of 0.33.
        c->setRadius(0.5f * s.y);
    }
}

// Makes the settings and the two parameterless actions known by name to the registry. The names
// are strings, so renaming a member in C++ does not change them.
void registerVehicleController(sl::TypeRegistry& r) {
    using VC = VehicleController;
    // These numbers have to agree with the enumerators' values, since the code above compares
    // enumerators.
    r.enumeration<VC::BrakeMode>("VehicleController.BrakeMode", {{"Slip", 0}, {"Ratio", 1}});
    r.enumeration<VC::UpdateRate>("VehicleController.UpdateRate", {{"OnUpdate", 0}, {"OnFixedUpdate", 1}, {"Disabled", 2}});
    r.enumeration<VC::PositionMode>("VehicleController.PositionMode", {{"Accurate", 0}, {"Fast", 1}});
    r.record<VC::Wheel>("VehicleController.Wheel")
        .field("wheelCollider", &VC::Wheel::wheelCollider)
        .field("wheelTransform", &VC::Wheel::wheelTransform)
        .field("steer", &VC::Wheel::steer)
        .field("drive", &VC::Wheel::drive)
        .field("brake", &VC::Wheel::brake)
        .field("handbrake", &VC::Wheel::handbrake);
    // The text beside a field states its unit or range and limits nothing at this point; the
    // clamping shown above happens in OnValidate and onPhysicsStep.
    r.component<VC>("VehicleController")
        .field("wheels", &VC::wheels)
        .field("centerOfMass", &VC::centerOfMass)
        .field("tireFriction", &VC::tireFriction, "friction coefficient")
        .field("antiRoll", &VC::antiRoll, "0 ... 1")
        .field("maxSteerAngle", &VC::maxSteerAngle, "degrees")
        .field("aeroDrag", &VC::aeroDrag, "N per (m/s)²")
        .field("aeroDownforce", &VC::aeroDownforce, "N per (m/s)²")
        .field("aeroAppPointOffset", &VC::aeroAppPointOffset, "m")
        .field("maxSpeedForward", &VC::maxSpeedForward, "m/s")
        .field("maxSpeedReverse", &VC::maxSpeedReverse, "m/s")
        .field("maxDriveForce", &VC::maxDriveForce, "N")
        .field("forceCurveShape", &VC::forceCurveShape, "bias 0 ... 1")
        .field("maxDriveSlip", &VC::maxDriveSlip, "m/s")
        .field("driveForceToMaxSlip", &VC::driveForceToMaxSlip, "N")
        .field("maxBrakeForce", &VC::maxBrakeForce, "N")
        .field("brakeForceToMaxSlip", &VC::brakeForceToMaxSlip, "N")
        .field("brakeMode", &VC::brakeMode, "Slip or Ratio")
        .field("maxBrakeSlip", &VC::maxBrakeSlip, "m/s")
        .field("maxBrakeRatio", &VC::maxBrakeRatio, "ratio")
        .field("handbrakeMode", &VC::handbrakeMode, "Slip or Ratio")
        .field("maxHandbrakeSlip", &VC::maxHandbrakeSlip, "m/s")
        .field("maxHandbrakeRatio", &VC::maxHandbrakeRatio, "ratio")
        .field("tcEnabled", &VC::tcEnabled)
        .field("tcRatio", &VC::tcRatio, "0 ... 1")
        .field("absEnabled", &VC::absEnabled)
        .field("absRatio", &VC::absRatio, "0 ... 1")
        .field("espEnabled", &VC::espEnabled)
        .field("espRatio", &VC::espRatio, "ratio")
        .field("steerInput", &VC::steerInput, "-1 ... 1")
        .field("throttleInput", &VC::throttleInput, "-1 ... 1")
        .field("brakeInput", &VC::brakeInput, "0 ... 1")
        .field("handbrakeInput", &VC::handbrakeInput, "0 ... 1")
        .field("spinUpdateRate", &VC::spinUpdateRate, "OnUpdate, OnFixedUpdate or Disabled")
        .field("wheelPositionMode", &VC::wheelPositionMode, "Accurate or Fast")
        .field("disallowRuntimeChanges", &VC::disallowRuntimeChanges)
        .field("disableWheelHitCorrection", &VC::disableWheelHitCorrection)
        .field("disableSteerAngleCorrection", &VC::disableSteerAngleCorrection)
        .field("showContactGizmos", &VC::showContactGizmos)
        .field("sleepVelocity", &VC::sleepVelocity, "m/s")
        .field("steeringOverdrive", &VC::steeringOverdrive, "m")
        .field("defaultGroundGrip", &VC::defaultGroundGrip, "factor")
        .field("defaultGroundDrag", &VC::defaultGroundDrag, "factor")
        .field("processContacts", &VC::processContacts)
        .field("impactThreeshold", &VC::impactThreeshold, "m/s")
        .field("impactInterval", &VC::impactInterval, "s")
        .field("impactIntervalRandom", &VC::impactIntervalRandom, "fraction")
        .field("impactMinSpeed", &VC::impactMinSpeed, "m/s")
        .field("computeExtendedTireData", &VC::computeExtendedTireData)
        .field("debugText", &VC::debugText)
        .method("ResetVehicle", &VC::ResetVehicle)
        .method("AdjustWheelColliders", &VC::AdjustWheelColliders);
}

} // namespace game
