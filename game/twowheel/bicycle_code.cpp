/*
 * Rides the bicycle by turning the hub's values into wheel torques, steering and a moving centre
 * of mass. onCreate finds the hub, pedals and body and records the configured springs and
 * wheelbase, on which the physics step relies. The CoM marker is shared by most sections of that
 * step: setMarker moves the transform alone, and the body follows at the next commitCenterOfMass.
 * Sections run in a fixed order and later ones overrule earlier ones, with restart, crash and the
 * torque cut last. Reverse also writes back into the hub.
 */
#include "game/twowheel/bicycle_code.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/twowheel/HubLookup.h"
#include "game/twowheel/pedalControls.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

float bicycle_code::bikeSpeed = 0.0f;
bool bicycle_code::isReverseOn = false;

namespace {
const glm::vec4 kBlack(0, 0, 0, 1), kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);
constexpr int kX = 0, kY = 1, kZ = 2;
constexpr float kFullPowerRearSpring = 200000.0f; // N/m while pedalling flat out (the rear does not squat)
constexpr std::string_view kPedalsName = "bicycle_pedals";

void setSpringRate(sl::WheelCollider& w, float rate) {
    sl::SuspensionSpring s = w.suspensionSpring();
    s.spring = rate; // damper and target position stay
    w.setSuspensionSpring(s);
}

void setSidewaysStiffness(sl::WheelCollider& w, float stiffness) {
    sl::WheelFrictionCurve c = w.sidewaysFriction();
    c.stiffness = stiffness;
    w.setSidewaysFriction(c);
}

// The tint shows on the first renderer on the wheel mesh or below it (the tyre of a wheel model).
void paint(sl::Ref<sl::MeshDrawer>& drawer, const sl::Ref<sl::SceneObject>& mesh, const glm::vec4& colour) {
    // The drawer found is kept in the caller's Ref, so the search below the mesh repeats only
    // while nothing has been found.
    if (!drawer && mesh)
        drawer = mesh->findComponentInChildren<sl::MeshDrawer>(true);
    if (drawer)
        drawer->material.color = colour;
}
} // namespace

bicycle_code::bicycle_code() {
    // Maximum steering: 20° at rest falling smoothly to 1° at 100 km/h, as on the motorbike.
    wheelbarRestrictCurve.keys = {{0.0f, 20.0f, 0.0f, 0.0f}, {100.0f, 1.0f, 0.0f, 0.0f}};
}

// Without a marker this reads 0 and setMarker does nothing, so the arithmetic of the physics step
// still runs.
float bicycle_code::marker(int axis) const { return CoM ? CoM->localPosition()[axis] : 0.0f; }

void bicycle_code::setMarker(int axis, float value) {
    if (!CoM)
        return;
    glm::vec3 p = CoM->localPosition();
    p[axis] = value;
    CoM->setLocalPosition(p);
}

void bicycle_code::commitCenterOfMass() {
    if (CoM && body_)
        body_->setCenterOfMass(CoM->localPosition());
}

// Without a linked pedal component there is no stunt, so crash detection stays active.
bool bicycle_code::stuntOn() const { return linkToStunt && linkToStunt->stuntIsOn; }

void bicycle_code::onCreate() {
    rearPend = static_cast<bool>(rearPendulumn);
    if (coll_frontWheel)
        frontWheelAPD = coll_frontWheel->forceAppPointDistance();
    findHub<controlHub>(runtime(), *this, ctrlHub, outsideControls, "controlHub");
    // The crank is ours when it hangs below this bicycle; otherwise the scene's "bicycle_pedals".
    sl::SceneObject* crank = nullptr;
    if (pedalControls* own = object().findComponentInChildren<pedalControls>())
        crank = &own->object();
    // A pedal component below this bicycle counts only if its object bears the expected name;
    // otherwise the scene lookup replaces it, even when that finds nothing.
    if (!crank || crank->name() != kPedalsName)
        crank = runtime().scenes().find(kPedalsName);
    pedals = crank;
    linkToStunt = crank ? crank->findComponent<pedalControls>() : nullptr;
    if (!linkToStunt)
        SL_LOG_WARN("game", object().path() << ": no \"" << kPedalsName
                                            << "\" with pedalControls; stunts never suspend the crash test");

    body_ = object().findComponent<sl::RigidBody>();
    if (body_) {
        if (body_->inWorld()) {
            // The tensor is read before the centre of mass moves and written back afterwards, so
            // the move leaves the body's inertia as it was.
            const glm::vec3 inertia = body_->inertiaTensor();
            commitCenterOfMass();
            body_->setInertiaTensor(inertia);
        } else {
            commitCenterOfMass();
        }
        body_->setInterpolate(true);
    } else {
        SL_LOG_WARN("game", object().path() << ": bicycle_code needs a RigidBody on its object; it will not ride");
    }
    frontTint_ = rearTint_ = kBlack;
    showTints();
    // Both fields are scaled in place, so a second onCreate would scale them again. A brake power
    // of 100 in the scene becomes 3000 N·m here, and the formulas below expect the scaled value.
    frontBrakePower *= 30.0f;
    LegsPower *= 20.0f;
    // The rates must be recorded before the first physics step, which overwrites the colliders'
    // springs. The cast drops any fraction.
    if (coll_rearWheel)
        normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring().spring);
    if (coll_frontWheel)
        normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring().spring);
    // Local z positions are compared, so this is the wheelbase only if both colliders share a
    // parent and the front one lies further along +z.
    if (coll_frontWheel && coll_rearWheel)
        baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
    if (meshRearWheel && coll_rearWheel) {
        // The rear wheel mesh hangs a quarter of the suspension travel lower ...
        sl::Transform& m = meshRearWheel->transform();
        glm::vec3 p = m.localPosition();
        // With 0.2 m of travel the mesh drops 0.05 m. This lasts only without a swingarm; with
        // one, ApplyLocalPositionToVisuals places the mesh anew in each step.
        p.y += coll_rearWheel->suspensionDistance() * -0.25f;
        m.setLocalPosition(p);
    }
    if (coll_rearWheel) {
        // ... and the rear collider sits at 0.95 of its height.
        sl::Transform& c = coll_rearWheel->transform();
        glm::vec3 p = c.localPosition();
        // A collider at height 0.4 ends at 0.38. Like the scaling above, this works on the current
        // value and must happen once.
        p.y += p.y / -20.0f;
        c.setLocalPosition(p);
    }
}

void bicycle_code::onPhysicsStep() {
    controlHub* hub = outsideControls.get();
    sl::WheelCollider* front = coll_frontWheel.get();
    sl::WheelCollider* rear = coll_rearWheel.get();
    sl::RigidBody* rb = body_.get();
    // Any one of these missing stops the whole step, with one warning per component. A missing CoM
    // does not stop it.
    if (!hub || !front || !rear || !rb) {
        if (!warnedSetup_) {
            warnedSetup_ = true;
            SL_LOG_WARN("game", object().path() << ": bicycle_code lacks its hub, a wheel collider or its body; "
                                                   "it does nothing");
        }
        return;
    }
    const bool stunt = stuntOn();

    // 1. Wheel visuals.
    ApplyLocalPositionToVisuals(*front);
    // Both calls come before the sections below because they place the meshes that the suspension
    // visuals read, and the front call refreshes isFrontWheelInAir for braking and coasting.
    ApplyLocalPositionToVisuals(*rear);
    // 2. Suspension visuals: the swingarm only with rear suspension, the fork always.
    if (rearPend && rearPendulumn && meshRearWheel) {
        glm::vec3 e = rearPendulumn->localEulerAngles();
        // A wheel mesh at local y = -0.05 turns the swingarm to -13 degrees.
        e.x = 100.0f * meshRearWheel->transform().localPosition().y - 8.0f;
        rearPendulumn->setLocalEulerAngles(e);
    }
    if (suspensionFront_down && meshFrontWheel) {
        glm::vec3 fork = suspensionFront_down->localPosition();
        fork.y = meshFrontWheel->transform().localPosition().y - 0.15f;
        suspensionFront_down->setLocalPosition(fork);
        glm::vec3 wheel = meshFrontWheel->transform().localPosition();
        // With the wheel at y = -0.1 the fork sits at -0.25 and the wheel moves by -0.03 along z.
        // The shift does not pile up, because the mesh was placed afresh at the start of this
        // step.
        wheel.z += (fork.y + 0.4f) / -5.0f;
        meshFrontWheel->transform().setLocalPosition(wheel);
    }
    // 3. Tints start black.
    frontTint_ = rearTint_ = kBlack;
    // 4. Drag (the deceleration grows with the square of the speed).
    const float v = glm::length(rb->velocity());
    // While crashed, the low drag values set by crash detection must survive, so they are not
    // overwritten here. At 10 m/s with airRes 1 the drag is about 0.048 and the angular drag 7.5.
    if (!crashed) {
        rb->setDrag(v / 210.0f * airRes);
        rb->setAngularDrag(v / 20.0f + 7.0f);
    }
    // 5. Speed, km/h with one decimal.
    bikeSpeed = pro_bike5Bike::roundTenths(v * 3.6f * 10.0f);
    // 6. The front wheel's force application point rises with speed (less pitching torque from the tyre).
    front->setForceAppPointDistance(std::max(frontWheelAPD - bikeSpeed / 1000.0f, 0.001f));

    // These are copies for the whole step: when reverse writes hub->Vertical further down, the
    // drive answers in the next step. hub->rearBrakeOn is read live, so clearing it there already
    // affects coasting in this step.
    const float V = hub->Vertical, H = hub->Horizontal;
    const float VMS = hub->VerticalMassShift, HMS = hub->HorizontalMassShift;
    const glm::vec3 euler = transform().localEulerAngles();
    const float pitch = euler.x, roll = euler.z;

    // 7. Pedalling.
    if (!crashed && V > 0.0f && !isReverseOn) {
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(LegsPower * V);
        rearTint_ = kGreen;
        setMarker(kZ, tmpMassShift);
        setMarker(kY, normalCoM);
        commitCenterOfMass();
    }
    // With a scaled LegsPower of 2000 and V = 1 the torque is -1000 N·m at rest, -500 at 10 km/h
    // and 0 at 20 km/h. Beyond that it turns positive and works against the reverse motion, which
    // limits the speed.
    if (!crashed && V > 0.0f && isReverseOn) {
        // Backwards at half strength, weakening by 50 N·m per km/h.
        rear->setMotorTorque(50.0f * bikeSpeed - LegsPower * V * 0.5f);
        rearTint_ = kGreen;
        setMarker(kZ, tmpMassShift);
        setMarker(kY, normalCoM);
        commitCenterOfMass();
    }
    // This runs after ordinary pedalling and replaces its torque and marker. The comparison is
    // strict, so the 0.9 that controlHub::SetRace_Down sets does not reach it.
    if (!crashed && V > 0.9f && !isReverseOn) {
        // Flat out: more torque, the weight back and down (less so at speed or leaning), a stiff rear.
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(LegsPower * 1.2f);
        rearTint_ = kGreen;
        rb->setAngularDrag(20.0f);
        // With a wheelbase of 1.4 m the marker goes 0.38 m behind tmpMassShift.
        setMarker(kZ, tmpMassShift - (1.38f - baseDistance / 1.4f));
        const float s = bikeSpeed / 3.0f / 100.0f;
        // Lean on either side counts alike: roll 6 and roll 354 both give 0.2, and from 15 degrees
        // the value stays at 0.5. Between 70 and 290 degrees it is 0.
        float a = roll < 70.0f ? std::min(roll / 30.0f, 0.5f) : 0.0f;
        if (roll > 290.0f)
            a = std::min((360.0f - roll) / 30.0f, 0.5f);
        // For a wheelbase of 1.4 m the base height is -0.495. Upright at 30 km/h, s = 0.1 lowers
        // it to -0.595; leaning 15 degrees at that speed makes the sum 0.6, so the full 0.5 is
        // taken off and it becomes -0.995.
        setMarker(kY, (baseDistance / 2.8f - 0.995f) - (s + a > 0.5f ? 0.5f : s));
        setMarker(kY, marker(kY) + 0.002f);
        commitCenterOfMass();
        setSpringRate(*rear, kFullPowerRearSpring);
    } else {
        // Runs in each step that is not flat out, crashed ones included, so the stiff spring
        // cannot outlast the effort.
        RearSuspensionRestoration();
    }

    // 8. Front brake: the weight goes up and forward by small steps, capped.
    if (!crashed && V < 0.0f && !isFrontWheelInAir) {
        front->setBrakeTorque(frontBrakePower * -V);
        rear->setMotorTorque(0.0f);
        if (bikeSpeed > 1.0f) {
            // At a brake power of 3000 the marker climbs 0.15 m per step, so from -0.8 it reaches
            // the -0.2 cap in about four steps. Holding the rear brake too slows the climb
            // slightly.
            setMarker(kY, marker(kY) + frontBrakePower / 20000.0f + tmpMassShift / 50.0f -
                              (hub->rearBrakeOn ? 0.0025f : 0.0f));
            setMarker(kZ, marker(kZ) + 0.0025f);
        } else if ((roll < 45.0f || roll > 315.0f) && (pitch < 5.0f || pitch > 355.0f)) {
            // Almost at rest and within 45 degrees of roll and 5 degrees of pitch, the raised
            // weight has no more use and returns to riding height.
            setMarker(kY, normalCoM);
        }
        if (marker(kY) >= -0.2f)
            setMarker(kY, -0.2f);
        // The forward limit grows with the mass: a body of 100 kg gives 0.4 m.
        const float zCap = rb->mass() / 500.0f + 0.2f;
        if (marker(kZ) >= zCap)
            setMarker(kZ, zCap);
        commitCenterOfMass();
        frontTint_ = kRed;
        // Arms FrontSuspensionRestoration, which softens the fork once on the first step after
        // braking ends.
        forgeBlocked = true;
    } else {
        FrontSuspensionRestoration(0);
    }

    // 9. Rear brake: grip loss at the rear and the rider's weight thrown forward (not committed here).
    if (!crashed && hub->rearBrakeOn) {
        rear->setBrakeTorque(frontBrakePower * 0.5f);
        // Pitched more than 10 degrees towards the 180 ... 350 side, the marker starts again from
        // tmpMassShift in each step, so the throw below stays at 0.05 instead of building up to
        // 0.5.
        if (pitch > 180.0f && pitch < 350.0f)
            setMarker(kZ, tmpMassShift);
        front->setForceAppPointDistance(0.25f);
        // At 30 km/h the gain grows by 0.022 per step up to 0.8, so after about 37 steps the rear
        // stiffness is down to 0.9 - 0.8 = 0.1. A higher speed makes the loss slower and smaller.
        stiffPowerGain += 0.025f - bikeSpeed / 10000.0f;
        stiffPowerGain = std::min(stiffPowerGain, 0.9f - bikeSpeed / 300.0f);
        setMarker(kZ, marker(kZ) + 0.05f);
        if (marker(kZ) >= 0.5f)
            setMarker(kZ, 0.5f);
        setSidewaysStiffness(*rear, 0.9f - stiffPowerGain);
        rearTint_ = kRed;
    } else {
        rear->setBrakeTorque(0.0f);
        // Grip returns gradually: a gain of 0.8 needs about 16 steps to fade out.
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        setSidewaysStiffness(*rear, 1.0f - stiffPowerGain);
        setSidewaysStiffness(*front, 1.0f - stiffPowerGain);
    }

    // 10. Reverse, held: it starts at rest and ends the step the hub lets go (or on a crash).
    if (!crashed && hub->reverse) {
        // bikeSpeed is rounded to tenths, so this means practically standing still.
        // controlHub::Reverse_Down holds the rear brake as well, which stops the bicycle first;
        // then the brake is released here and Vertical = 1 drives backwards from the next step.
        // Once rolling, the block is skipped and isReverseOn simply stays set.
        if (bikeSpeed <= 0.0f) {
            if (!isReverseOn)
                SL_LOG_DEBUG("game", "REverse + Break");
            isReverseOn = true;
            hub->rearBrakeOn = false;
            hub->Vertical = 1.0f;
        }
    } else {
        isReverseOn = false;
    }

    // 11. Steering, limited by speed.
    tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
    if (crashed || H == 0.0f) {
        front->setSteerAngle(0.0f);
    } else {
        front->setSteerAngle(tempMaxWheelAngle * H);
        if (steeringWheel) {
            const sl::Transform& t = front->transform();
            // The collider's transform does not contain the steering angle, so the turn about its
            // up axis is added here for the handlebar.
            steeringWheel->setRotation(glm::angleAxis(glm::radians(front->steerAngle()), t.up()) * t.rotation());
        }
    }

    // 12. Weight shift (also while crashed).
    if (VMS != 0.0f) {
        // Full weight shift moves the marker 0.08 m. Coming after pedalling and braking, it
        // replaces the z they chose.
        tmpMassShift = VMS / 12.5f;
        setMarker(kZ, tmpMassShift);
        commitCenterOfMass();
    }
    if (HMS != 0.0f) {
        setMarker(kX, HMS / 40.0f);
        commitCenterOfMass();
    }

    // 13. Coasting (not during a stunt), and braking with the front wheel in the air.
    if ((!crashed && V == 0.0f && !hub->rearBrakeOn && !stunt) || (V < 0.0f && isFrontWheelInAir)) {
        setMarker(kY, normalCoM);
        setMarker(kZ, tmpMassShift);
        front->setMotorTorque(0.0f);
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(0.0f);
        rear->setBrakeTorque(0.0f);
        commitCenterOfMass();
    }

    // 14. Neutral weight, only when nothing else holds the marker (no commit).
    if (VMS == 0.0f && V >= 0.0f && V <= 0.9f && !hub->rearBrakeOn && !stunt) {
        setMarker(kZ, 0.0f);
        // Clearing the stored shift as well lets the next step's pedalling or coasting commit a
        // neutral z instead of the old one.
        tmpMassShift = 0.0f;
    }
    if (HMS == 0.0f && V <= 0.0f && !hub->rearBrakeOn)
        setMarker(kX, 0.0f);

    // 15. Restart, every step while asked.
    if (hub->restartBike) {
        if (hub->fullRestartBike) {
            rb->setPosition({0.0f, 1.0f, -11.0f});
            rb->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (crashed)
            SL_LOG_INFO("game", object().name() << " restarted" << (hub->fullRestartBike ? " at the start" : ""));
        crashed = false;
        // While the restart is held this lifts the body 0.1 m per step, clear of the ground, and
        // the zeroed velocities keep it from falling meanwhile.
        rb->setPosition(rb->position() + glm::vec3(0.0f, 0.1f, 0.0f));
        // Only the heading is kept; roll and pitch are dropped, which stands the bicycle upright.
        const float heading = transform().localEulerAngles().y;
        rb->setRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
        if (CoM)
            CoM->setLocalPosition({0.0f, normalCoM, 0.0f});
        // Earlier sections may have set torques in this same step, so they are cleared here.
        front->setMotorTorque(0.0f);
        front->setBrakeTorque(0.0f);
        rear->setMotorTorque(0.0f);
        rear->setBrakeTorque(0.0f);
        commitCenterOfMass();
    }

    // 16. Crash detection, both bands inclusive, and neither while a stunt is under way.
    if (!stunt) {
        // The angles are read again because the restart may have turned the body since roll and
        // pitch were taken.
        const glm::vec3 now = transform().localEulerAngles();
        // Each band needs its lower angle first and cannot wrap through 360: 70 ... 290 catches a
        // roll of 180, while 350 ... 10 would match nothing. A band left at 0 and 0 matches an
        // angle of exactly 0.
        if ((crashAngle01 <= now.z && now.z <= crashAngle02) || (crashAngle03 <= now.x && now.x <= crashAngle04)) {
            rb->setDrag(0.1f);
            rb->setAngularDrag(0.01f);
            if (!crashed)
                SL_LOG_INFO("game", object().name() << " crashed at roll " << now.z << ", pitch " << now.x
                                                    << " degrees, " << bikeSpeed << " km/h");
            crashed = true;
            if (CoM)
                CoM->setLocalPosition({0.0f, CoMWhenCrahsed, 0.0f});
            commitCenterOfMass();
        }
    }

    // 17. No drive while crashed.
    if (crashed)
        rear->setMotorTorque(0.0f);

    // Painting waits until all sections have run, so the last colour chosen shows: a held rear
    // brake turns the green of pedalling red.
    showTints();
}

void bicycle_code::showTints() {
    paint(frontDrawer_, meshFrontWheel, frontTint_);
    paint(rearDrawer_, meshRearWheel, rearTint_);
}

// Places a wheel's mesh, the collider's first child, on the ground below it, then steers and spins
// it. A collider without children is skipped and isFrontWheelInAir keeps its value, which starts
// as true; section 8 would then not brake the front wheel.
void bicycle_code::ApplyLocalPositionToVisuals(sl::WheelCollider& collider) {
    sl::Transform& ct = collider.transform();
    if (ct.childCount() == 0)
        return;
    sl::Transform& mesh = *ct.child(0);
    // Without rear suspension the rear wheel mesh keeps its place; it still steers and spins.
    if (rearPend || collider.object().name() != "coll_rear_wheel") {
        const glm::vec3 up = ct.up();
        wheelCCenter = ct.transformPoint(collider.center());
        sl::RayQuery query;
        query.ignoreBody = body_.get();
        bool inAir;
        // With 0.2 m of travel and a radius of 0.35 m the ray is 0.55 m long. Ground 0.45 m below
        // the centre puts the mesh 0.1 m down; a miss hangs it at the full 0.2 m. The bicycle's
        // own body is ignored, or the ray could hit it.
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
    }
    const glm::vec3 e = mesh.localEulerAngles();
    // As the wheel spins, its orientation can read as z = 180 with y half a turn on; subtracting z
    // keeps the wheel facing the steering direction in that form too.
    mesh.setLocalEulerAngles({e.x, collider.steerAngle() - e.z, e.z});
    // Assumes one call per physics step: 120 rpm is 720 degrees per second, times the step length.
    mesh.rotateLocal({collider.rpm() / 60.0f * 360.0f * sl::Time::kPhysicsStep, 0.0f, 0.0f});
}

void bicycle_code::RearSuspensionRestoration() {
    // Straight back to the normal rate on every call.
    if (sl::WheelCollider* rear = coll_rearWheel.get())
        setSpringRate(*rear, static_cast<float>(normalRearSuspSpring));
}

// After braking, the first call drops the spring to sprWeakness, and each call then adds 500 until
// the normal rate is reached. From 0 to 20000 takes 40 calls. forgeBlocked starts true, so this
// also happens on a new bicycle; a rate that is no multiple of 500 ends slightly above normal.
void bicycle_code::FrontSuspensionRestoration(int sprWeakness) {
    sl::WheelCollider* front = coll_frontWheel.get();
    if (!front)
        return;
    if (forgeBlocked) {
        setSpringRate(*front, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    if (front->suspensionSpring().spring < normalFrontSuspSpring)
        setSpringRate(*front, front->suspensionSpring().spring + 500.0f);
}

// The units given for frontBrakePower and LegsPower are those of the scene, before onCreate scales
// them.
void registerBicycleChassis(sl::TypeRegistry& r) {
    registerKeyCurve(r);
    r.component<bicycle_code>("bicycle_code")
        .field("coll_frontWheel", &bicycle_code::coll_frontWheel)
        .field("coll_rearWheel", &bicycle_code::coll_rearWheel)
        .field("meshFrontWheel", &bicycle_code::meshFrontWheel)
        .field("meshRearWheel", &bicycle_code::meshRearWheel)
        .field("crashed", &bicycle_code::crashed)
        .field("crashAngle01", &bicycle_code::crashAngle01, "degrees of roll")
        .field("crashAngle02", &bicycle_code::crashAngle02, "degrees of roll")
        .field("crashAngle03", &bicycle_code::crashAngle03, "degrees of pitch")
        .field("crashAngle04", &bicycle_code::crashAngle04, "degrees of pitch")
        .field("CoM", &bicycle_code::CoM)
        .field("normalCoM", &bicycle_code::normalCoM, "m")
        .field("CoMWhenCrahsed", &bicycle_code::CoMWhenCrahsed, "m")
        .field("rearPendulumn", &bicycle_code::rearPendulumn)
        .field("steeringWheel", &bicycle_code::steeringWheel)
        .field("suspensionFront_down", &bicycle_code::suspensionFront_down)
        .field("wheelbarRestrictCurve", &bicycle_code::wheelbarRestrictCurve, "degrees by km/h")
        .field("frontBrakePower", &bicycle_code::frontBrakePower, "N·m / 30")
        .field("LegsPower", &bicycle_code::LegsPower, "N·m / 20")
        .field("airRes", &bicycle_code::airRes, "factor");
    registerPedalControls(r);
}

} // namespace game
