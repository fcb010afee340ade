#pragma once
// A wheel: a ray cast along the suspension, a spring with damper, a spinning wheel with motor and brake, and
// tyre friction along and across the wheel. It belongs to the first RigidBody on its object or a parent and
// applies its forces to that body every physics step (before the world advances).
//
// Frame. The wheel's transform gives the suspension axis u (its up) and the rolling direction (its forward,
// turned by the steering angle about u). The suspension top is the point T = transform.transformPoint(center).
// At full extension the wheel centre hangs suspensionDistance D below T; at full compression it is at T.
//
// Ground probe. A ray from T along -u of length D + r (r = radius) against the default layers, ignoring the
// wheel's own body and trigger volumes. With a hit at distance h the extension is e = clamp(h - r, 0, D) and
// the compression c = D - e (m); without one the wheel is in the air (no forces, no hit).
//
// Suspension force (N, computed along u, applied along the ground normal at the force application point, since
// the ground can only push along its normal):
//     F = m_s·g·max(n·up, 0) + (k·(c - t·D) + (k·dt + b)·w) / (1 + (k·dt² + b·dt)/m), never below 0
// with m_s the sprung mass (kg), g = 9.81 m/s², n the ground normal, up the world's up, k the spring rate (N/m),
// t the target position (0 = fully extended, 1 = fully compressed), b the damper (N·s/m) and w = -(v·n) the speed
// of approach to the ground (m/s; v: the contact's velocity relative to the ground). Sliding over the ground is
// no approach, however the axis leans, and a wall carries no weight. The spring and damper term is k·(c - t·D) +
// b·w taken at the end of the step (implicitly), on the mass m the wheel moves at its contact (below), so that a
// stiff spring on a light body never throws it back up faster than it came down. At rest the wheel therefore
// sits at compression t·D whatever k is. k is used up to 2·m'/dt² and b up to m'/dt, m' = max(m_s, M/10)
// (M: the body's mass).
// Contact mass: m = min(m', 1 / (1/M + (a × n)·I⁻¹·(a × n))), a the arm from the centre of mass to the contact.
// Bump stop: when the ground comes closer than r to T (past full compression, overlap o = r - h > 0), the force
// is at least m_s·g + m·(max(w, 0)/dt + 0.2·o/dt²): the closing motion stops within the step (inelastically) and
// a fifth of the overlap is taken back per step, so the suspension top never sinks through the ground.
//
// Sprung mass: the body's mass shared among its enabled wheels so that the shares sum to the mass and balance
// about the centre of mass in the body's horizontal plane (the least-squares split; negative shares, for a
// centre of mass outside the wheels, are cut to 0 and the rest rescaled). Recomputed every step, so it follows a
// moving centre of mass.
//
// Contact frame: n = ground normal; sideways s = normalize(n × f) and forward f' = s × n, with f the rolling
// direction (x right, y up, z forward). v = velocity of the body at the contact point minus the ground body's,
// vx = v·f' (m/s), vy = v·s (m/s). Load N = the suspension force.
//
// Slips (dimensionless), with the speed floor v0 = 1 m/s:
//     forward slip   sx = (ω·r - vx) / max(|vx|, v0)    (> 0: the wheel spins faster than the ground; driving)
//     sideways slip  sy = vy / max(|vx|, v0)            (> 0: the contact slides to the wheel's right)
// Friction curve (a slip-to-force-factor curve, both slips taken by magnitude), y(s) × stiffness:
//     0 ≤ s ≤ extremumSlip:       y = extremumValue · q·(2 - q), q = s / extremumSlip (rises, flat at the top)
//     extremumSlip < s < asymptoteSlip: y = extremumValue + (asymptoteValue - extremumValue)·(3p² - 2p³),
//                                 p = (s - extremumSlip) / (asymptoteSlip - extremumSlip)
//     s ≥ asymptoteSlip:          y = asymptoteValue
// Tyre forces: Fx = sign(sx)·y_fwd(|sx|)·N, Fy = -sign(sy)·y_side(|sy|)·N; when both act and their combined
// share of the two peaks exceeds 1 they are scaled back onto that ellipse. A force never exceeds what would
// stop the relative motion within the sub-step (so friction cannot overshoot and oscillate): |Fy| ≤ m_y·|vy|/h and
// |Fx| ≤ |ω·r - vx| / (h·(r²/I + 1/m_x)), with m_d = 1 / (n_w·(1/M + (r_c × d)·I_b⁻¹·(r_c × d))) the body's
// effective mass at the contact along d (r_c: contact relative to the centre of mass, I_b: the body's inertia,
// n_w: the wheels on the body, which push together).
//
// Spin (ω in rad/s, I = mass·r²/2 in kg·m²), per sub-step of h = dt / n:
//     ω ← ω + (motorTorque - wheelDampingRate·ω)·h / I     then the tyre: ω ← ω - Fx·r·h / I
//     then brake and rolling resistance: |ω| falls by (brakeTorque + rollingResistance·N·r)·h / I, down to 0
//     (neither ever turns the wheel backwards)
// and the contact velocities vx, vy are advanced by Fx·h/m_x, Fy·h/m_y for the next sub-step. The body receives
// the mean force of the sub-steps. n = subStepsBelow while |vx| < subStepSpeedThreshold, else subStepsAbove.
//
// Sleep: the wheel does nothing while its body sleeps; a non-zero motor torque keeps the body awake.
// Non-finite torques or angles are refused (the last good value stays) and logged once.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace sl {

class Collider;
class RigidBody;
class PhysicsWorld;
class TypeRegistry;

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;   // slip of the peak
    float extremumValue = 1.0f;  // force factor at the peak (× load)
    float asymptoteSlip = 0.8f;  // slip from which the factor stays at asymptoteValue
    float asymptoteValue = 0.5f; // force factor when sliding (× load)
    float stiffness = 1.0f;      // multiplies the whole curve; 0 = no tyre force

    // The force factor at a slip magnitude, before stiffness.
    float evaluate(float slip) const;
};

struct SuspensionSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // rest compression, 0 (fully extended) ... 1 (fully compressed)
};

struct WheelContact {
    glm::vec3 point{0.0f};         // contact point, world, m
    glm::vec3 normal{0.0f};        // ground normal, world
    glm::vec3 forwardDir{0.0f};    // rolling direction on the ground, world
    glm::vec3 sidewaysDir{0.0f};   // to the wheel's right on the ground, world
    float force = 0.0f;            // suspension force (the tyre's load), N
    float forwardSlip = 0.0f;      // see the header
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;  // the ground
};

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius() const { return radius_; } // m
    void setRadius(float m);
    float suspensionDistance() const { return suspensionDistance_; } // m
    void setSuspensionDistance(float m);
    const SuspensionSpring& suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const SuspensionSpring& spring);
    float mass() const { return mass_; } // kg of the wheel itself (its spin inertia)
    void setMass(float kg);
    float wheelDampingRate() const { return wheelDampingRate_; } // N·m·s/rad
    void setWheelDampingRate(float rate);
    // Rolling resistance coefficient: a torque of coefficient × load × radius against the spin, on the ground.
    float rollingResistance() const { return rollingResistance_; }
    void setRollingResistance(float coefficient);
    // Where suspension and tyre forces act: this far above the contact point along the suspension axis, m.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void setForceAppPointDistance(float m);
    const glm::vec3& center() const { return center_; } // object local, m
    void setCenter(const glm::vec3& local);
    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(const WheelFrictionCurve& curve);

    float motorTorque() const { return motorTorque_; } // N·m, > 0 drives forward
    void setMotorTorque(float nm);
    float brakeTorque() const { return brakeTorque_; } // N·m, ≥ 0
    void setBrakeTorque(float nm);
    float steerAngle() const { return steerAngle_; } // degrees about the suspension axis, > 0 turns right
    void setSteerAngle(float degrees);

    // Sub-steps of the spin and tyre model per physics step: `below` under the speed threshold (m/s), else `above`.
    void configureSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    float rpm() const; // spin, revolutions per minute (> 0 rolling forward)
    float angularVelocity() const { return omega_; } // rad/s
    float sprungMass() const { return sprungMass_; } // kg
    bool isGrounded() const { return grounded_; }
    // The last step's contact; false (and `hit` untouched) in the air.
    bool getGroundHit(WheelContact& hit) const;
    // Centre and rotation of the wheel for drawing: on its suspension, steered and spun.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
    // Suspension compression, m (0 = fully extended).
    float compression() const { return compression_; }

    RigidBody* attachedRigidBody() const { return body_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Called by the world each step, before Bullet advances.
    void simulate(float dt, float gravity);

private:
    friend class PhysicsWorld;
    friend void registerPhysicsTypes(TypeRegistry&);
    bool refuse(float v, const char* what);
    void resolveBody();
    void leaveGround();

    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    SuspensionSpring spring_;
    float mass_ = 20.0f;
    float wheelDampingRate_ = 0.25f;
    float rollingResistance_ = 0.015f;
    float forceAppPointDistance_ = 0.0f;
    glm::vec3 center_{0.0f};
    WheelFrictionCurve forwardFriction_;
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float subStepSpeedThreshold_ = 5.0f; // m/s
    int subStepsBelow_ = 3;
    int subStepsAbove_ = 1;

    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    float omega_ = 0.0f;       // rad/s
    float spinAngle_ = 0.0f;   // rad, 0 ... 2π
    float sprungMass_ = 0.0f;  // kg
    int groupSize_ = 1;        // enabled wheels on the same body
    float compression_ = 0.0f; // m
    bool grounded_ = false;
    bool warned_ = false;
    WheelContact hit_;
};

} // namespace sl
