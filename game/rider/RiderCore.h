#pragma once
// What the motorbike rider and the bicycle rider share: the seated humanoid that copies the sway joint, turns
// the hub's axes into the controller parameters "lean" and "moveAlong" and lets them relax, weights the reverse
// layer (2) and the slow-speed layer (3) by the chassis' speed, picks its look target, swaps itself for a
// ragdoll copy when the chassis crashes and is back when the player restarts, and pins its hands (and, on the
// bicycle, its feet) during the IK pass. The two riders differ only where Traits say so.
//
// Rates are per second (scaled by the frame time); speeds in km/h; angles in degrees read in 0 … 360.
#include <array>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/twowheel/HubLookup.h"

namespace game {

// The eleven bones the rider and its ragdoll share, by path from the rider object.
inline constexpr std::array<const char*, 11> kRiderBones = {
    "root/Hips",
    "root/Hips/Spine/Chest",
    "root/Hips/Spine/Chest/Neck/Head",
    "root/Hips/Spine/Chest/lShoulder/lArm",
    "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
    "root/Hips/Spine/Chest/rShoulder/rArm",
    "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
    "root/Hips/lUpperLeg",
    "root/Hips/lUpperLeg/lLeg",
    "root/Hips/rUpperLeg",
    "root/Hips/rUpperLeg/rLeg",
};
inline constexpr const char* kRagdollCopyName = "char_ragDoll(Clone)";
inline constexpr const char* kCrashChassisName = "rigid_bike";

// |v| × 3.6 × 10 to the nearest whole number (an exact half to the even neighbour), times 0.1: km/h, one decimal.
inline float roundedSpeed(const glm::vec3& velocity) {
    return static_cast<float>(std::nearbyint(glm::length(velocity) * 36.0f)) * 0.1f;
}

template <class Hub, class Chassis, class Traits> class RiderCore : public sl::Component {
public:
    // Fields shared by both riders (each class registers them in its own declaration order).
    sl::Ref<sl::AnimationController> myAnimator; // the controller on the rider's own object
    int IK_rightWeight = 1;                      // right hand goal: position and rotation weight
    int IK_leftWeight = 1;                       // left hand goal
    float bikerLeanAngle = 0.0f;                 // "lean", normally −1 … 1
    float bikerMoveAlong = 0.0f;                 // "moveAlong", normally −1 … 1
    float reverseSpeed = 0.0f;                   // reverse playback factor
    sl::Ref<sl::Transform> lookPoint;            // current look-at target
    sl::Ref<sl::Transform> camPoint;             // default look-at target
    sl::Ref<sl::Transform> poi01;                // point of interest looked at when near
    float distanceToPoi = 0.0f;                  // m
    sl::Ref<sl::Transform> IK_rightHandTarget;   // right grip on the handlebar (may be empty)
    sl::Ref<sl::Transform> IK_leftHandTarget;    // left grip
    std::string ragDoll;                         // template of the ragdoll figure, root named "char_ragDoll"
    bool ragdollLaunched = false;                // a ragdoll copy is out
    sl::Ref<sl::Transform> fakeCharPhysJoint;    // the sway joint whose local rotation the rider copies
    sl::Ref<sl::SceneObject> bikeRideOn;         // the chassis object ("rigid_bike" for crashes to launch)
    sl::Ref<Chassis> bikeStatusCrashed;          // the chassis component on bikeRideOn
    sl::Ref<sl::SceneObject> ctrlHub;            // "gameScenario"
    sl::Ref<Hub> outsideControls;                // the hub

    void onStart() override {
        findHub<Hub>(runtime(), *this, ctrlHub, outsideControls, Traits::hubName);
        myAnimator = object().template findComponent<sl::AnimationController>();
        lookPoint = camPoint.get();
        bikeStatusCrashed = bikeRideOn ? bikeRideOn->template findComponent<Chassis>() : nullptr;
        if (myAnimator)
            myAnimator->setLayerWeight(2, 0.0f);
    }

    void onFrame() override {
        if (!fakeCharPhysJoint)
            return;
        // Sway: one axis at a time, as the joint reports them.
        const glm::vec3 sway = fakeCharPhysJoint->localEulerAngles();
        glm::vec3 e = transform().localEulerAngles();
        e.x = sway.x;
        transform().setLocalEulerAngles(e);
        e = transform().localEulerAngles();
        e.y = sway.y;
        transform().setLocalEulerAngles(e);
        if (Traits::swayCopiesRoll) {
            e = transform().localEulerAngles();
            e.z = sway.z;
            transform().setLocalEulerAngles(e);
        }
        const float dt = time().delta();
        if (Hub* hub = outsideControls.get()) {
            approach(hub->Horizontal, bikerLeanAngle, "lean", 8.0f * dt);
            approach(hub->Vertical, bikerMoveAlong, "moveAlong", 3.0f * dt);
            approach(hub->HorizontalMassShift, bikerLeanAngle, "lean", 6.0f * dt);
            approach(hub->VerticalMassShift, bikerMoveAlong, "moveAlong", 3.0f * dt);
            if (hub->restartBike)
                comeBackFromRagdoll();
        }
        bikerComeback();
        // While the restart input is down the chassis still reads crashed until its next physics step clears it;
        // a ragdoll thrown then would outlive a one-frame press, the rider hidden and the copy knocking the
        // righted bike over.
        const bool restarting = outsideControls && outsideControls->restartBike;
        if (!restarting && bikeRideOn && bikeRideOn->name() == kCrashChassisName && bikeStatusCrashed &&
            bikeStatusCrashed->crashed && !ragdollLaunched)
            createRagDoll();
        lookPoint = camPoint.get();
        if (poi01 && glm::distance(transform().position(), poi01->position()) < distanceToPoi)
            lookPoint = poi01.get();
        speedLayers();
    }

    // Relaxation of "lean" (6 per second) and "moveAlong" (2 per second) towards 0 while their axes rest.
    virtual void bikerComeback() {
        Hub* hub = outsideControls.get();
        if (!hub)
            return;
        const float dt = time().delta();
        if (hub->Horizontal == 0.0f && hub->HorizontalMassShift == 0.0f) {
            if (bikerLeanAngle > 0.0f) {
                bikerLeanAngle -= 6.0f * dt;
                write("lean", bikerLeanAngle);
            }
            if (bikerLeanAngle < 0.0f) {
                bikerLeanAngle += 6.0f * dt;
                write("lean", bikerLeanAngle);
            }
        }
        if (hub->Vertical == 0.0f && hub->VerticalMassShift == 0.0f) {
            if (bikerMoveAlong > 0.0f) {
                bikerMoveAlong -= 2.0f * dt;
                write("moveAlong", bikerMoveAlong);
            }
            if (bikerMoveAlong < 0.0f) {
                bikerMoveAlong += 2.0f * dt;
                write("moveAlong", bikerMoveAlong);
            }
        }
    }

    // Swaps the animated skeleton for a ragdoll copy in the same pose.
    virtual void createRagDoll() {
        if (ragdollLaunched)
            return;
        std::array<glm::quat, kRiderBones.size()> pose{};
        for (size_t i = 0; i < kRiderBones.size(); ++i)
            if (sl::Transform* b = transform().find(kRiderBones[i]))
                pose[i] = b->localRotation();
        const glm::vec3 position = transform().position();
        const glm::quat rotation = transform().rotation();
        showFigure(false);
        sl::SceneObject* copy = nullptr;
        if (auto tpl = sl::Template::load(ragDoll))
            copy = sl::spawn(**tpl, scene(), position, rotation);
        else
            SL_LOG_ERROR("game", object().path() << ": field 'ragDoll': " << tpl.error());
        if (copy) {
            for (size_t i = 0; i < kRiderBones.size(); ++i)
                if (sl::Transform* b = copy->transform().find(kRiderBones[i]))
                    b->setLocalRotation(pose[i]);
            launchRagdoll(*copy);
            SL_LOG_INFO("game", object().path() << ": the rider falls off as \"" << copy->name() << "\"");
        }
        ragdollLaunched = true;
        if (bikeRideOn && bikeRideOn->name() == kCrashChassisName && bikeStatusCrashed &&
            !bikeStatusCrashed->crashed) {
            bikeStatusCrashed->crashed = true;
            if (auto* body = bikeRideOn->template findComponent<sl::RigidBody>())
                body->setCenterOfMass(glm::vec3(0.0f, -0.2f, 0.0f));
        }
    }

    // The IK step: hands on the grips, (bicycle) feet on the pedals, the head towards the look target.
    void onIkPass(int) override {
        sl::AnimationController* a = myAnimator.get();
        if (!a)
            return;
        goal(*a, sl::IkGoal::RightHand, IK_rightHandTarget.get(), static_cast<float>(IK_rightWeight));
        goal(*a, sl::IkGoal::LeftHand, IK_leftHandTarget.get(), static_cast<float>(IK_leftWeight));
        extraGoals(*a);
        if (lookPoint)
            a->setLookAtPosition(lookPoint->position());
        a->setLookAtWeight(Traits::lookWeight, 0.0f, 1.0f, 0.0f, 0.5f);
    }

protected:
    virtual void extraGoals(sl::AnimationController&) {}
    // Layer 3 (slow speed) also sets the bicycle's leg weights; the motorbike has none.
    virtual void legWeights(int /*speedCase*/, bool /*upright*/) {}

    static void goal(sl::AnimationController& a, sl::IkGoal g, sl::Transform* target, float weight) {
        if (!target)
            return;
        a.setGoalPositionWeight(g, weight);
        a.setGoalRotationWeight(g, weight);
        a.setGoalPosition(g, target->position());
        a.setGoalRotation(g, target->rotation());
    }

    void write(const char* parameter, float value) {
        if (myAnimator)
            myAnimator->setFloat(parameter, value);
    }

    // The approach rule: the parameter moves towards the axis value at `step` per frame and never past it.
    void approach(float a, float& p, const char* parameter, float step) {
        if (a < 0.0f && p > -1.0f) {
            p = std::max(p - step, a);
            write(parameter, p);
        }
        if (a > 0.0f && p < 1.0f) {
            p = std::min(p + step, a);
            write(parameter, p);
        }
    }

    void comeBackFromRagdoll() {
        if (sl::SceneObject* copy = runtime().scenes().find(kRagdollCopyName)) {
            copy->scene().destroy(*copy);
            SL_LOG_INFO("game", object().path() << ": \"" << kRagdollCopyName << "\" removed, the rider is back");
        }
        showFigure(true);
        ragdollLaunched = false;
    }

    // Hides or shows the animated figure: the skeleton "root/Hips" and, beside it under "root", the skinned
    // meshes, which would otherwise stay drawn in their last pose on the bike beside the ragdoll.
    void showFigure(bool shown) {
        sl::Transform* root = transform().find("root");
        if (!root)
            return;
        for (sl::Transform* part : root->children())
            part->object().setActive(shown);
    }

    // The copy starts with the chassis' velocity, so the rider flies on as the bike did.
    void launchRagdoll(sl::SceneObject& copy) {
        const sl::RigidBody* chassis = bikeRideOn ? bikeRideOn->template findComponent<sl::RigidBody>() : nullptr;
        if (!chassis)
            return;
        const glm::vec3 v = chassis->velocity();
        launchTree(copy, v);
    }
    static void launchTree(sl::SceneObject& o, const glm::vec3& v) {
        if (auto* body = o.findComponent<sl::RigidBody>())
            body->setVelocity(v);
        for (sl::Transform* c : o.transform().children())
            launchTree(c->object(), v);
    }

    static bool uprightAngle(float a, float limit) { return a <= limit || a >= 360.0f - limit; }

    void speedLayers() {
        sl::AnimationController* a = myAnimator.get();
        const float S = bikeRideOn ? rideSpeed() : 0.0f;
        const float limit = Traits::slowSpeed;
        float w = 0.0f;
        if (S <= limit && !Chassis::isReverseOn) {
            reverseSpeed = 0.0f;
            write("reverseSpeed", 0.0f);
            const glm::vec3 e = bikeRideOn ? bikeRideOn->transform().localEulerAngles() : glm::vec3(0.0f);
            const bool upright = uprightAngle(e.z, Traits::rollLimit) && uprightAngle(e.x, 10.0f);
            if (upright) {
                w = (limit - S) / limit;
                if (a)
                    a->setLayerWeight(3, w);
            }
            legWeights(1, upright);
        } else if (S <= limit) {
            if (a) {
                a->setLayerWeight(3, w);
                a->setLayerWeight(2, 1.0f);
            }
            reverseSpeed = Chassis::bikeSpeed / 3.0f;
            write("reverseSpeed", reverseSpeed);
            if (reverseSpeed >= 1.0f)
                reverseSpeed = 1.0f;
            if (a)
                a->speed = reverseSpeed;
            legWeights(2, false);
        } else {
            reverseSpeed = 0.0f;
            write("reverseSpeed", 0.0f);
            if (a) {
                a->setLayerWeight(3, w);
                a->setLayerWeight(2, 0.0f);
                a->speed = 1.0f;
            }
            legWeights(3, false);
        }
    }

    float rideSpeed() const {
        const sl::RigidBody* body = bikeRideOn->template findComponent<sl::RigidBody>();
        return body ? roundedSpeed(body->velocity()) : 0.0f;
    }

public:
    // Registers the fields both riders have, in the order they come around the rider's own extras.
    template <class Builder> static void registerLead(Builder& b) {
        b.field("myAnimator", &RiderCore::myAnimator)
            .field("IK_rightWeight", &RiderCore::IK_rightWeight, "0 … 1")
            .field("IK_leftWeight", &RiderCore::IK_leftWeight, "0 … 1");
    }
    template <class Builder> static void registerMiddle(Builder& b) {
        b.field("bikerLeanAngle", &RiderCore::bikerLeanAngle, "−1 … 1")
            .field("bikerMoveAlong", &RiderCore::bikerMoveAlong, "−1 … 1")
            .field("reverseSpeed", &RiderCore::reverseSpeed, "playback factor 0 … 1")
            .field("lookPoint", &RiderCore::lookPoint)
            .field("camPoint", &RiderCore::camPoint)
            .field("poi01", &RiderCore::poi01)
            .field("distanceToPoi", &RiderCore::distanceToPoi, "m")
            .field("IK_rightHandTarget", &RiderCore::IK_rightHandTarget)
            .field("IK_leftHandTarget", &RiderCore::IK_leftHandTarget);
    }
    template <class Builder> static void registerTail(Builder& b) {
        b.field("ragDoll", &RiderCore::ragDoll, "template path (root named \"char_ragDoll\")")
            .field("ragdollLaunched", &RiderCore::ragdollLaunched)
            .field("fakeCharPhysJoint", &RiderCore::fakeCharPhysJoint)
            .field("bikeRideOn", &RiderCore::bikeRideOn)
            .field("bikeStatusCrashed", &RiderCore::bikeStatusCrashed)
            .field("ctrlHub", &RiderCore::ctrlHub)
            .field("outsideControls", &RiderCore::outsideControls)
            .method("bikerComeback", &RiderCore::bikerComeback)
            .method("createRagDoll", &RiderCore::createRagDoll);
    }
};

} // namespace game
