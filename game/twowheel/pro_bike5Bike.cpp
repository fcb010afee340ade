#include "game/twowheel/pro_bike5Bike.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshDrawer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/rear_suspensionAmmo.h"

namespace game {

float pro_bike5Bike::bikeSpeed = 0.0f;
bool pro_bike5Bike::isReverseOn = false;
float pro_bike5Bike::EngineRPM = 0.0f;

namespace {
const glm::vec4 kBlack(0, 0, 0, 1), kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);
constexpr int kX = 0, kY = 1, kZ = 2;

void setSpringRate(sl::WheelCollider& w, float rate) {
    sl::SuspensionSpring s = w.suspensionSpring();
    s.spring = rate; // damper and target position stay
    w.setSuspensionSpring(s);
}

// The wheel's renderer shows the tint through its material colour; it sits on the wheel mesh object or on a
// child of it (a rim turned to face sideways). A wheel mesh without one is left alone.
sl::Ref<sl::MeshDrawer> wheelDrawer(const sl::Ref<sl::SceneObject>& mesh) {
    return mesh ? sl::Ref<sl::MeshDrawer>(mesh->findComponentInChildren<sl::MeshDrawer>(true)) : sl::Ref<sl::MeshDrawer>();
}

// Found once and kept; looked for again only while the wheel has none (a renderer may be added later).
void paint(sl::Ref<sl::MeshDrawer>& drawer, const sl::Ref<sl::SceneObject>& mesh, const glm::vec4& colour) {
    if (!drawer)
        drawer = wheelDrawer(mesh);
    if (drawer)
        drawer->material.color = colour;
}

void setSidewaysStiffness(sl::WheelCollider& w, float stiffness) {
    sl::WheelFrictionCurve c = w.sidewaysFriction();
    c.stiffness = stiffness; // every other friction value stays as configured
    w.setSidewaysFriction(c);
}
} // namespace

pro_bike5Bike::pro_bike5Bike() {
    // Maximum steering: 20° at rest falling smoothly to 1° at 100 km/h (zero tangents).
    wheelbarRestrictCurve.keys = {{0.0f, 20.0f, 0.0f, 0.0f}, {100.0f, 1.0f, 0.0f, 0.0f}};
}

float pro_bike5Bike::roundTenths(float tenths) {
    // nearbyint rounds an exact half to the even neighbour in the default rounding mode.
    return static_cast<float>(std::nearbyint(tenths)) * 0.1f;
}

float pro_bike5Bike::marker(int axis) const { return CoM ? CoM->localPosition()[axis] : 0.0f; }

void pro_bike5Bike::setMarker(int axis, float value) {
    if (!CoM)
        return;
    glm::vec3 p = CoM->localPosition();
    p[axis] = value;
    CoM->setLocalPosition(p);
}

void pro_bike5Bike::standUp() {
    crashed = false;
    sl::RigidBody* rb = body_.get();
    if (!rb)
        return;
    rb->setPosition(rb->position() + glm::vec3(0.0f, 0.1f, 0.0f));
    const float heading = transform().localEulerAngles().y;
    rb->setRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
    if (CoM)
        CoM->setLocalPosition({0.0f, normalCoM, 0.0f});
    for (sl::WheelCollider* wheel : {coll_frontWheel.get(), coll_rearWheel.get()})
        if (wheel) {
            wheel->setMotorTorque(0.0f);
            wheel->setBrakeTorque(0.0f);
        }
    commitCenterOfMass();
}

void pro_bike5Bike::commitCenterOfMass() {
    if (CoM && body_)
        body_->setCenterOfMass(CoM->localPosition());
}

void pro_bike5Bike::onCreate() {
    findHub<MotorBikeControl>(runtime(), *this, ctrlHub, outsideControls, "MotorBikeControl");
    body_ = object().findComponent<sl::RigidBody>();
    if (body_) {
        // Commit the centre of mass and keep the inertia tensor the colliders gave. A body not yet built (the
        // scene's creation hooks run before its enable hooks) takes its tensor from the colliders about their
        // own centre whatever centre of mass was set, so there is nothing to save yet.
        if (body_->inWorld()) {
            const glm::vec3 inertia = body_->inertiaTensor();
            commitCenterOfMass();
            body_->setInertiaTensor(inertia);
        } else {
            commitCenterOfMass();
        }
        body_->setInterpolate(true);
    } else {
        SL_LOG_WARN("game", object().path() << ": pro_bike5Bike needs a RigidBody on its object; it will not ride");
    }
    frontTint_ = rearTint_ = kBlack;
    showTints();
    frontBrakePower *= 30.0f;
    EngineTorque *= 20.0f;
    if (coll_rearWheel)
        normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring().spring);
    if (coll_frontWheel)
        normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring().spring);
    if (coll_frontWheel && coll_rearWheel)
        baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
}

void pro_bike5Bike::onPhysicsStep() {
    MotorBikeControl* hub = outsideControls.get();
    sl::WheelCollider* front = coll_frontWheel.get();
    sl::WheelCollider* rear = coll_rearWheel.get();
    sl::RigidBody* rb = body_.get();
    if (!hub || !front || !rear || !rb) {
        if (!warnedSetup_) {
            warnedSetup_ = true;
            SL_LOG_WARN("game", object().path() << ": pro_bike5Bike lacks its hub, a wheel collider or its body; "
                                                   "it does nothing");
        }
        return;
    }

    // 1. Engine revolutions (an empty gear table or a gear outside it counts as ratio 0).
    const bool gearOk = CurrentGear >= 0 && CurrentGear < static_cast<int>(GearRatio.size());
    EngineRPM = rear->rpm() * (gearOk ? GearRatio[CurrentGear] : 0.0f);
    if (EngineRPM > EngineRedline)
        EngineRPM = MaxEngineRPM;
    // 2. Gears.
    ShiftGears();
    // 3. Stability assist.
    ESP = hub->ESPMode;
    // 4. Wheel visuals.
    ApplyLocalPositionToVisuals(*front);
    ApplyLocalPositionToVisuals(*rear);
    // 5. Suspension visuals.
    if (rearPendulumn && meshRearWheel) {
        glm::vec3 e = rearPendulumn->localEulerAngles();
        e.x = 100.0f * meshRearWheel->transform().localPosition().y - 8.0f;
        rearPendulumn->setLocalEulerAngles(e);
    }
    if (suspensionFront_down && meshFrontWheel) {
        glm::vec3 fork = suspensionFront_down->localPosition();
        fork.y = meshFrontWheel->transform().localPosition().y - 0.15f;
        suspensionFront_down->setLocalPosition(fork);
        glm::vec3 wheel = meshFrontWheel->transform().localPosition();
        wheel.z += (fork.y + 0.4f) / -5.0f; // the wheel moves back as the fork rises
        meshFrontWheel->transform().setLocalPosition(wheel);
    }
    // 6. Tints start black every step.
    frontTint_ = rearTint_ = kBlack;
    // 7. Drag: the linear term makes the deceleration grow with the square of the speed.
    const float v = glm::length(rb->velocity());
    if (!crashed) {
        rb->setDrag(v / 210.0f * airRes);
        rb->setAngularDrag(v / 20.0f + 7.0f);
    }
    // 8. Speed, km/h with one decimal, including vertical motion.
    bikeSpeed = roundTenths(v * 3.6f * 10.0f);

    const float V = hub->Vertical, H = hub->Horizontal;
    const float VMS = hub->VerticalMassShift, HMS = hub->HorizontalMassShift;
    const glm::vec3 euler = transform().localEulerAngles();
    const float pitch = euler.x, roll = euler.z;

    // 9. Throttle.
    if (!crashed && V > 0.0f && !isReverseOn) {
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(EngineTorque * V);
        rearTint_ = kGreen;
        setMarker(kZ, tmpMassShift);
        setMarker(kY, normalCoM);
        commitCenterOfMass();
    }
    if (!crashed && V > 0.0f && isReverseOn) {
        // Negative drives backwards; the speed term weakens it as reverse speed grows.
        rear->setMotorTorque(50.0f * bikeSpeed - EngineTorque * V / 10.0f);
        rearTint_ = kGreen;
        setMarker(kZ, tmpMassShift);
        setMarker(kY, normalCoM);
        commitCenterOfMass();
    }
    if (!crashed && V > 0.9f && !isReverseOn) {
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(EngineTorque * 1.2f);
        rearTint_ = kGreen;
        rb->setAngularDrag(20.0f);
        if (!ESP) {
            // Wheelie: the marker goes back and down, less so at speed or leaning.
            setMarker(kZ, tmpMassShift - (2.0f - baseDistance / 1.4f));
            const float s = bikeSpeed / 3.0f / 100.0f;
            float a = roll < 70.0f ? std::min(roll / 30.0f, 0.5f) : 0.0f;
            if (roll > 290.0f)
                a = std::min((360.0f - roll) / 30.0f, 0.5f);
            setMarker(kY, (baseDistance / 2.8f - 1.0f) - (s + a > 0.5f ? 0.5f : s));
            setMarker(kY, marker(kY) + 0.002f);
        }
        commitCenterOfMass();
        if (pitch > 200.0f) {
            const float stiffer = normalRearSuspSpring + (360.0f - pitch) * 500.0f;
            setSpringRate(*rear, std::min(stiffer, normalRearSuspSpring + 20000.0f));
        }
    } else {
        RearSuspensionRestoration();
    }

    // 10. Front brake.
    if (!crashed && V < 0.0f && !isFrontWheelInAir) {
        front->setBrakeTorque(frontBrakePower * -V);
        rear->setMotorTorque(0.0f);
        if (!ESP) {
            // Stoppie: the marker goes up and forward.
            if (bikeSpeed > 1.0f) {
                setMarker(kY, marker(kY) + frontBrakePower / 200000.0f + tmpMassShift / 50.0f -
                                  (hub->rearBrakeOn ? 0.0025f : 0.0f));
                setMarker(kZ, marker(kZ) + 0.05f);
            } else if ((roll < 45.0f || roll > 315.0f) && (pitch < 5.0f || pitch > 355.0f)) {
                setMarker(kY, normalCoM);
            }
            if (marker(kY) >= -0.1f)
                setMarker(kY, -0.1f);
            const float zCap = rb->mass() / 1100.0f + 0.2f;
            if (marker(kZ) >= zCap)
                setMarker(kZ, zCap);
        }
        commitCenterOfMass();
        frontTint_ = kRed;
        forgeBlocked = true;
    } else {
        FrontSuspensionRestoration(0);
    }

    // 11. Rear brake and sideways grip.
    if (!crashed && hub->rearBrakeOn) {
        rear->setBrakeTorque(frontBrakePower * 0.5f);
        if (pitch > 180.0f && pitch < 350.0f)
            setMarker(kZ, tmpMassShift);
        setSidewaysStiffness(*front, 1.0f - (0.5f * stiffPowerGain - 3.0f * tmpMassShift));
        stiffPowerGain += 0.025f - bikeSpeed / 10000.0f;
        stiffPowerGain = std::min(stiffPowerGain, 0.9f - bikeSpeed / 300.0f);
        setSidewaysStiffness(*rear, 1.0f - stiffPowerGain);
        rearTint_ = kRed;
    } else {
        rear->setBrakeTorque(0.0f);
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        setSidewaysStiffness(*rear, 1.0f - stiffPowerGain);
        setSidewaysStiffness(*front, 1.0f - stiffPowerGain);
    }

    // 12. Reverse gear: taken only at rest; a request made while moving stays in the hub.
    if (!crashed && hub->reverse && bikeSpeed <= 0.0f) {
        hub->reverse = false;
        isReverseOn = !isReverseOn;
    }

    // 13. Steering, limited by speed.
    tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
    if (crashed || H == 0.0f) {
        front->setSteerAngle(0.0f);
    } else {
        front->setSteerAngle(tempMaxWheelAngle * H);
        if (steeringWheel) {
            const sl::Transform& t = front->transform();
            steeringWheel->setRotation(glm::angleAxis(glm::radians(front->steerAngle()), t.up()) * t.rotation());
        }
    }

    // 14. Weight shift (also while crashed).
    if (VMS != 0.0f) {
        tmpMassShift = VMS / 12.5f;
        setMarker(kZ, tmpMassShift);
        commitCenterOfMass();
    }
    if (HMS != 0.0f) {
        setMarker(kX, HMS / 40.0f);
        commitCenterOfMass();
    }

    // 15. Coasting, and braking with the front wheel in the air.
    if ((!crashed && V == 0.0f && !hub->rearBrakeOn) || (V < 0.0f && isFrontWheelInAir)) {
        setMarker(kY, normalCoM);
        setMarker(kZ, tmpMassShift);
        front->setMotorTorque(0.0f);
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(0.0f);
        rear->setBrakeTorque(0.0f);
        commitCenterOfMass();
    }

    // 16. Neutral weight (no commit).
    if (VMS == 0.0f) {
        setMarker(kZ, 0.0f);
        tmpMassShift = 0.0f;
    }
    if (HMS == 0.0f)
        setMarker(kX, 0.0f);

    // 17. Restart, every step while asked.
    if (hub->restartBike) {
        if (hub->fullRestartBike) {
            rb->setPosition({0.0f, 1.0f, -11.0f});
            rb->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (crashed)
            SL_LOG_INFO("game", object().name() << " restarted" << (hub->fullRestartBike ? " at the start" : ""));
        standUp();
    }

    // 18. Crash detection, every step (both bands include their ends).
    const glm::vec3 now = transform().localEulerAngles();
    if ((crashAngle01 <= now.z && now.z <= crashAngle02) || (crashAngle03 <= now.x && now.x <= crashAngle04)) {
        rb->setDrag(0.1f);
        rb->setAngularDrag(0.01f);
        if (!crashed)
            SL_LOG_INFO("game", object().name() << " crashed at roll " << now.z << ", pitch " << now.x << " degrees, "
                                                << bikeSpeed << " km/h");
        crashed = true;
        if (CoM)
            CoM->setLocalPosition({0.0f, CoMWhenCrahsed, 0.0f});
        commitCenterOfMass();
    }

    // 19. No drive while crashed.
    if (crashed)
        rear->setMotorTorque(0.0f);

    // The tints of this step reach the wheel renderers once, when the step is done.
    showTints();
}

void pro_bike5Bike::showTints() {
    paint(frontDrawer_, meshFrontWheel, frontTint_);
    paint(rearDrawer_, meshRearWheel, rearTint_);
}

void pro_bike5Bike::ShiftGears() {
    const sl::WheelCollider* rear = coll_rearWheel.get();
    if (!rear)
        return;
    const float wheelRpm = rear->rpm();
    const int gears = static_cast<int>(GearRatio.size());
    // Up: the lowest gear that brings the revolutions under the maximum.
    if (EngineRPM >= MaxEngineRPM) {
        for (int i = 0; i < gears; ++i)
            if (wheelRpm * GearRatio[i] < MaxEngineRPM) {
                CurrentGear = i;
                break;
            }
    }
    // Down: the highest gear that keeps them over the minimum.
    if (EngineRPM <= MinEngineRPM) {
        for (int j = gears - 1; j >= 0; --j)
            if (wheelRpm * GearRatio[j] > MinEngineRPM) {
                CurrentGear = j;
                break;
            }
    }
}

void pro_bike5Bike::ApplyLocalPositionToVisuals(sl::WheelCollider& collider) {
    sl::Transform& ct = collider.transform();
    if (ct.childCount() == 0)
        return;
    sl::Transform& mesh = *ct.child(0);
    const glm::vec3 up = ct.up();
    wheelCCenter = ct.transformPoint(collider.center());
    // The probe skips the motorbike's own colliders (a ray starting inside the chassis would hit it at once).
    sl::RayQuery query;
    query.ignoreBody = body_.get();
    bool inAir;
    if (scene().system<sl::PhysicsWorld>().raycast(wheelCCenter, -up,
                                                   collider.suspensionDistance() + collider.radius(), hit, query)) {
        mesh.setPosition(hit.point + up * collider.radius());
        inAir = false;
    } else {
        mesh.setPosition(wheelCCenter - up * collider.suspensionDistance());
        inAir = true;
    }
    if (collider.object().name() == "coll_front_wheel")
        isFrontWheelInAir = inAir;
    const glm::vec3 e = mesh.localEulerAngles();
    mesh.setLocalEulerAngles({e.x, collider.steerAngle() - e.z, e.z});
    mesh.rotateLocal({collider.rpm() / 60.0f * 360.0f * sl::Time::kPhysicsStep, 0.0f, 0.0f});
}

void pro_bike5Bike::RearSuspensionRestoration() {
    sl::WheelCollider* rear = coll_rearWheel.get();
    // Down by 500 N/m a step while above normal; it may end up to 500 below and stays there.
    if (rear && rear->suspensionSpring().spring > normalRearSuspSpring)
        setSpringRate(*rear, rear->suspensionSpring().spring - 500.0f);
}

void pro_bike5Bike::FrontSuspensionRestoration(int sprWeakness) {
    sl::WheelCollider* front = coll_frontWheel.get();
    if (!front)
        return;
    // After front braking the fork first goes soft, then stiffens by 500 N/m a step.
    if (forgeBlocked) {
        setSpringRate(*front, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    if (front->suspensionSpring().spring < normalFrontSuspSpring)
        setSpringRate(*front, front->suspensionSpring().spring + 500.0f);
}

void registerMotorbikeChassis(sl::TypeRegistry& r) {
    registerKeyCurve(r);
    r.component<pro_bike5Bike>("pro_bike5Bike")
        .field("coll_frontWheel", &pro_bike5Bike::coll_frontWheel)
        .field("coll_rearWheel", &pro_bike5Bike::coll_rearWheel)
        .field("meshFrontWheel", &pro_bike5Bike::meshFrontWheel)
        .field("meshRearWheel", &pro_bike5Bike::meshRearWheel)
        .field("crashed", &pro_bike5Bike::crashed)
        .field("crashAngle01", &pro_bike5Bike::crashAngle01, "degrees of roll")
        .field("crashAngle02", &pro_bike5Bike::crashAngle02, "degrees of roll")
        .field("crashAngle03", &pro_bike5Bike::crashAngle03, "degrees of pitch")
        .field("crashAngle04", &pro_bike5Bike::crashAngle04, "degrees of pitch")
        .field("CoM", &pro_bike5Bike::CoM)
        .field("normalCoM", &pro_bike5Bike::normalCoM, "m")
        .field("CoMWhenCrahsed", &pro_bike5Bike::CoMWhenCrahsed, "m")
        .field("rearPendulumn", &pro_bike5Bike::rearPendulumn)
        .field("steeringWheel", &pro_bike5Bike::steeringWheel)
        .field("suspensionFront_down", &pro_bike5Bike::suspensionFront_down)
        .field("wheelbarRestrictCurve", &pro_bike5Bike::wheelbarRestrictCurve, "degrees by km/h")
        .field("frontBrakePower", &pro_bike5Bike::frontBrakePower, "N·m / 30")
        .field("EngineTorque", &pro_bike5Bike::EngineTorque, "N·m / 20")
        .field("airRes", &pro_bike5Bike::airRes, "factor")
        .field("MaxEngineRPM", &pro_bike5Bike::MaxEngineRPM, "rpm")
        .field("EngineRedline", &pro_bike5Bike::EngineRedline, "rpm")
        .field("MinEngineRPM", &pro_bike5Bike::MinEngineRPM, "rpm")
        .field("GearRatio", &pro_bike5Bike::GearRatio, "ratios, first gear first")
        .field("CurrentGear", &pro_bike5Bike::CurrentGear, "index into GearRatio");
    r.component<rear_suspensionAmmo>("rear_suspensionAmmo")
        .field("target", &rear_suspensionAmmo::target)
        .field("ammoSpring", &rear_suspensionAmmo::ammoSpring)
        .field("pendulumAngle", &rear_suspensionAmmo::pendulumAngle);
}

} // namespace game
