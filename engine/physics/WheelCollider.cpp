#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "BulletMath.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
constexpr float kSlipSpeedFloor = 1.0f; // m/s, v0 of the slip definitions
constexpr float kTwoPi = 6.28318530718f;
constexpr int kMaxSubsteps = 16;

float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// 1 / m of the body at a point along direction d (1/kg): 1/m = 1/M + (a × d)·I⁻¹·(a × d), a the arm from the
// centre of mass to the point.
float inverseMassAlong(const btRigidBody& rb, const btVector3& arm, const glm::vec3& d) {
    const btVector3 ad = arm.cross(bt::toBt(d));
    return rb.getInvMass() + ad.dot(rb.getInvInertiaTensorWorld() * ad);
}

// The mass the suspension moves at the contact along the ground normal n, never more than `cap` (kg). Far below
// the sprung share for a light body with little pitch inertia: a bicycle's front moves about 17 of its 88 kg.
float contactMass(const btRigidBody& rb, const btVector3& arm, const glm::vec3& n, float cap, bool kinematic) {
    if (kinematic)
        return cap;
    const float inv = inverseMassAlong(rb, arm, n);
    return inv > 1e-9f ? std::min(cap, 1.0f / inv) : cap;
}

// The suspension force over one step (N), solved implicitly. At compression x (m) and closing speed w (m/s) the
// spring and damper push with k·(x - rest) + b·w on top of the sprung weight W (N). Taken at the step's start
// (explicitly), a stiff spring on a light contact mass m (kg) overshoots: its samples fall late while it
// compresses and late again while it extends, and a landing throws the body back up faster than it came down.
// Taken at the step's end instead, with the contact slowed by the force itself, w' = w - F·dt/m and
// x' = x + w'·dt, the force F = k·(x' - rest) + b·w' solves to
//     F = (k·(x - rest) + (k·dt + b)·w) / (1 + (k·dt² + b·dt)/m),
// which never gains energy, whatever k. A soft spring on a heavy body (k·dt²/m and b·dt/m small) gets nearly the
// explicit force. The caller clamps the total at 0 (the ground only pushes) and adds the bump stop.
float suspensionLoad(float x, float w, float weight, float k, float b, float rest, float m, float dt) {
    const float d = 1.0f + (k * dt * dt + b * dt) / m;
    return weight + (k * (x - rest) + (k * dt + b) * w) / d;
}
} // namespace

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::abs(slip);
    if (s >= asymptoteSlip && asymptoteSlip > extremumSlip)
        return asymptoteValue;
    if (s <= extremumSlip) {
        if (extremumSlip <= 0.0f)
            return extremumValue;
        const float q = s / extremumSlip;
        return extremumValue * q * (2.0f - q);
    }
    if (asymptoteSlip <= extremumSlip)
        return asymptoteValue;
    const float p = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * p * p * (3.0f - 2.0f * p);
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (world_)
        world_->removeWheel(*this);
}

void WheelCollider::onEnable() {
    scene().system<PhysicsWorld>().addWheel(*this);
    resolveBody();
}

void WheelCollider::onDisable() {
    if (world_)
        world_->removeWheel(*this);
    leaveGround();
}

void WheelCollider::onDestroy() { onDisable(); }

void WheelCollider::resolveBody() {
    RigidBody* b = object().findComponentInParent<RigidBody>();
    body_ = (b && b->inWorld()) ? b : nullptr;
}

bool WheelCollider::refuse(float v, const char* what) {
    if (std::isfinite(v))
        return false;
    if (!warned_) {
        warned_ = true;
        SL_LOG_WARN("physics", "WheelCollider on '" << object().path() << "': refused a non-finite " << what
                                                    << " (further ones are refused silently)");
    }
    return true;
}

void WheelCollider::setRadius(float m) {
    if (!refuse(m, "radius"))
        radius_ = std::max(m, 1e-3f);
}
void WheelCollider::setSuspensionDistance(float m) {
    if (!refuse(m, "suspension distance"))
        suspensionDistance_ = std::max(m, 0.0f);
}
void WheelCollider::setSuspensionSpring(const SuspensionSpring& s) {
    if (refuse(s.spring, "spring rate") || refuse(s.damper, "damper") || refuse(s.targetPosition, "target position"))
        return;
    spring_.spring = std::max(s.spring, 0.0f);
    spring_.damper = std::max(s.damper, 0.0f);
    spring_.targetPosition = std::clamp(s.targetPosition, 0.0f, 1.0f);
}
void WheelCollider::setMass(float kg) {
    if (!refuse(kg, "wheel mass"))
        mass_ = std::max(kg, 1e-3f);
}
void WheelCollider::setWheelDampingRate(float rate) {
    if (!refuse(rate, "damping rate"))
        wheelDampingRate_ = std::max(rate, 0.0f);
}
void WheelCollider::setRollingResistance(float coefficient) {
    if (!refuse(coefficient, "rolling resistance"))
        rollingResistance_ = std::max(coefficient, 0.0f);
}
void WheelCollider::setForceAppPointDistance(float m) {
    if (!refuse(m, "force application point distance"))
        forceAppPointDistance_ = m;
}
void WheelCollider::setCenter(const glm::vec3& local) {
    if (!refuse(local.x + local.y + local.z, "centre"))
        center_ = local;
}
void WheelCollider::setForwardFriction(const WheelFrictionCurve& c) {
    if (!refuse(c.extremumSlip + c.extremumValue + c.asymptoteSlip + c.asymptoteValue + c.stiffness, "friction curve"))
        forwardFriction_ = c;
}
void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& c) {
    if (!refuse(c.extremumSlip + c.extremumValue + c.asymptoteSlip + c.asymptoteValue + c.stiffness, "friction curve"))
        sidewaysFriction_ = c;
}
void WheelCollider::setMotorTorque(float nm) {
    if (!refuse(nm, "motor torque"))
        motorTorque_ = nm;
}
void WheelCollider::setBrakeTorque(float nm) {
    if (!refuse(nm, "brake torque"))
        brakeTorque_ = std::max(nm, 0.0f);
}
void WheelCollider::setSteerAngle(float degrees) {
    if (!refuse(degrees, "steering angle"))
        steerAngle_ = degrees;
}

void WheelCollider::configureSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    if (refuse(speedThreshold, "sub-step threshold"))
        return;
    // The setting belongs to the vehicle: every wheel on the same body takes it.
    auto apply = [&](WheelCollider& w) {
        w.subStepSpeedThreshold_ = speedThreshold;
        w.subStepsBelow_ = std::clamp(stepsBelow, 1, kMaxSubsteps);
        w.subStepsAbove_ = std::clamp(stepsAbove, 1, kMaxSubsteps);
    };
    apply(*this);
    if (world_ && body_)
        for (WheelCollider* w : world_->wheels())
            if (w->body_ == body_)
                apply(*w);
}

float WheelCollider::rpm() const { return omega_ * 60.0f / kTwoPi; }

bool WheelCollider::getGroundHit(WheelContact& hit) const {
    if (!grounded_)
        return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    position = t.transformPoint(center_) - up * (suspensionDistance_ - compression_);
    rotation = q * glm::angleAxis(glm::radians(steerAngle_), glm::vec3(0, 1, 0)) *
               glm::angleAxis(spinAngle_, glm::vec3(1, 0, 0));
}

void WheelCollider::leaveGround() {
    grounded_ = false;
    compression_ = 0.0f;
    hit_.force = 0.0f;
    hit_.forwardSlip = hit_.sidewaysSlip = 0.0f;
    hit_.collider = nullptr;
}

void WheelCollider::simulate(float dt, float gravity) {
    if (!body_ || !body_->bulletBody()) {
        leaveGround();
        return;
    }
    btRigidBody* rb = body_->bulletBody();
    const bool kinematic = body_->isKinematic();
    if (motorTorque_ != 0.0f && !kinematic)
        rb->activate(); // a driven wheel keeps its vehicle awake
    if (!kinematic && !rb->isActive())
        return; // asleep: nothing moves, the last contact stands

    const float r = radius_;
    const float travel = suspensionDistance_;
    const float inertia = std::max(0.5f * mass_ * r * r, 1e-4f);
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const glm::vec3 rolling = glm::angleAxis(glm::radians(steerAngle_), up) * (q * glm::vec3(0, 0, 1));
    const glm::vec3 top = t.transformPoint(center_);

    RaycastHit ground;
    RayQuery query;
    query.ignoreBody = body_;
    const bool hitGround = world_->raycast(top, -up, travel + r, ground, query);

    auto spinFree = [&](int steps) {
        const float h = dt / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            omega_ += (motorTorque_ - wheelDampingRate_ * omega_) * h / inertia;
            const float brake = brakeTorque_ * h / inertia;
            omega_ = std::abs(omega_) <= brake ? 0.0f : omega_ - sign(omega_) * brake;
        }
    };

    if (!hitGround) {
        leaveGround();
        hit_.point = top - up * (travel + r);
        hit_.normal = up;
        hit_.forwardDir = rolling;
        hit_.sidewaysDir = glm::normalize(glm::cross(up, rolling));
        spinFree(subStepsAbove_);
        spinAngle_ = std::fmod(spinAngle_ + omega_ * dt, kTwoPi);
        if (spinAngle_ < 0.0f)
            spinAngle_ += kTwoPi;
        return;
    }

    const float extension = std::clamp(ground.distance - r, 0.0f, travel);
    const float compression = travel - extension;
    const glm::vec3 n = ground.normal;
    glm::vec3 side = glm::cross(n, rolling);
    if (glm::dot(side, side) < 1e-10f)
        side = glm::cross(n, q * glm::vec3(0, 0, 1) + q * glm::vec3(1, 0, 0) * 1e-3f);
    side = glm::normalize(side);
    const glm::vec3 forward = glm::cross(side, n);

    glm::vec3 v = body_->pointVelocity(ground.point);
    if (ground.rigidBody)
        v -= ground.rigidBody->pointVelocity(ground.point);

    // Suspension.
    const float bodyMass = body_->mass();
    const float ms = sprungMass_;
    const float capMass = std::max(ms, 0.1f * bodyMass);
    const float k = std::min(spring_.spring, 2.0f * capMass / (dt * dt));
    const float b = std::min(spring_.damper, capMass / dt);
    // The approach towards the ground along its normal: sliding over flat ground never compresses the
    // suspension, however the axis leans.
    const float closing = -glm::dot(v, n);
    // The sprung weight presses on the ground as far as the ground faces up (none on a wall).
    const glm::vec3 worldUp = world_->gravity() == glm::vec3(0.0f) ? glm::vec3(0, 1, 0) : -glm::normalize(world_->gravity());
    const float facing = std::max(glm::dot(n, worldUp), 0.0f);
    const float weight = ms * gravity * facing;
    const btVector3 arm = bt::toBt(ground.point) - rb->getWorldTransform().getOrigin();
    const float mc = contactMass(*rb, arm, n, capMass, kinematic);
    float load = suspensionLoad(compression, closing, weight, k, b, spring_.targetPosition * travel, mc, dt);
    // Bump stop: past full compression the wheel pushes like a contact, stopping the closing motion within the
    // step and taking back a fifth of the overlap per step. It takes over from the spring rather than adding to
    // it: the sum would throw the body back up faster than it came down.
    const float overlap = r - ground.distance;
    if (overlap > 0.0f)
        load = std::max(load, weight + mc * (std::max(closing, 0.0f) / dt + 0.2f * overlap / (dt * dt)));
    load = std::max(0.0f, load);

    // Tyre, in sub-steps. The mass each wheel may stop: the body's effective mass at the contact along the
    // direction, 1 / (1/M + (r × d)·I⁻¹·(r × d)), shared among the body's wheels (they push together).
    float vx = glm::dot(v, forward);
    float vy = glm::dot(v, side);
    const float vx0 = vx, vy0 = vy;
    auto effectiveMass = [&](const glm::vec3& d) {
        const float inv = inverseMassAlong(*rb, arm, d);
        return inv > 1e-9f ? 1.0f / (inv * static_cast<float>(std::max(groupSize_, 1))) : bodyMass;
    };
    const float mx = kinematic ? 1e9f : std::max(effectiveMass(forward), 1e-3f);
    const float my = kinematic ? 1e9f : std::max(effectiveMass(side), 1e-3f);
    const int steps = std::abs(vx) < subStepSpeedThreshold_ ? subStepsBelow_ : subStepsAbove_;
    const float h = dt / static_cast<float>(steps);
    const float peakX = forwardFriction_.stiffness * forwardFriction_.extremumValue * load;
    const float peakY = sidewaysFriction_.stiffness * sidewaysFriction_.extremumValue * load;
    float sumFx = 0.0f, sumFy = 0.0f;
    float slipX = 0.0f;
    for (int i = 0; i < steps; ++i) {
        const float om = omega_ + (motorTorque_ - wheelDampingRate_ * omega_) * h / inertia;
        const float den = std::max(std::abs(vx), kSlipSpeedFloor);
        const float sx = (om * r - vx) / den;
        const float sy = vy / den;
        if (i == 0)
            slipX = sx;
        float fx = sign(sx) * forwardFriction_.evaluate(sx) * forwardFriction_.stiffness * load;
        float fy = -sign(sy) * sidewaysFriction_.evaluate(sy) * sidewaysFriction_.stiffness * load;
        if (peakX > 0.0f && peakY > 0.0f) {
            const float e = (fx / peakX) * (fx / peakX) + (fy / peakY) * (fy / peakY);
            if (e > 1.0f) {
                const float s = 1.0f / std::sqrt(e);
                fx *= s;
                fy *= s;
            }
        }
        // Never more than stops the relative motion within the sub-step.
        const float stopX = (om * r - vx) / (h * (r * r / inertia + 1.0f / mx));
        if (std::abs(fx) > std::abs(stopX))
            fx = stopX;
        const float stopY = my * std::abs(vy) / h;
        if (std::abs(fy) > stopY)
            fy = sign(fy) * stopY;
        float om2 = om - fx * r * h / inertia;
        const float brake = (brakeTorque_ + rollingResistance_ * load * r) * h / inertia;
        om2 = std::abs(om2) <= brake ? 0.0f : om2 - sign(om2) * brake;
        omega_ = om2;
        vx += fx * h / mx;
        vy += fy * h / my;
        sumFx += fx;
        sumFy += fy;
    }
    const float fx = sumFx / static_cast<float>(steps);
    const float fy = sumFy / static_cast<float>(steps);

    // The ground pushes along its normal; along the tilted suspension axis it would shove the body sideways.
    const glm::vec3 force = n * load + forward * fx + side * fy;
    const glm::vec3 at = ground.point + up * forceAppPointDistance_;
    if (!kinematic)
        body_->applyInternalForce(force, at);
    if (ground.rigidBody && !ground.rigidBody->isKinematic())
        ground.rigidBody->applyInternalForce(-force, ground.point);

    grounded_ = true;
    compression_ = compression;
    hit_.point = ground.point;
    hit_.normal = n;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = slipX;
    hit_.sidewaysSlip = vy0 / std::max(std::abs(vx0), kSlipSpeedFloor);
    hit_.collider = ground.collider;
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt, kTwoPi);
    if (spinAngle_ < 0.0f)
        spinAngle_ += kTwoPi;
}

} // namespace sl
