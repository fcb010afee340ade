#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace sl {

void registerPhysicsTypes(TypeRegistry& r) {
    if (r.find("RigidBody"))
        return; // already registered (the game and tests may both ask)
    r.record<PhysicsMaterial>("PhysicsMaterial")
        .field("name", &PhysicsMaterial::name)
        .field("friction", &PhysicsMaterial::friction, "0 ... about 1.2")
        .field("bounciness", &PhysicsMaterial::bounciness, "0 ... 1");
    r.record<SuspensionSpring>("SuspensionSpring")
        .field("spring", &SuspensionSpring::spring, "N/m")
        .field("damper", &SuspensionSpring::damper, "N·s/m")
        .field("targetPosition", &SuspensionSpring::targetPosition, "0 (extended) ... 1 (compressed)");
    r.record<WheelFrictionCurve>("WheelFrictionCurve")
        .field("extremumSlip", &WheelFrictionCurve::extremumSlip, "slip")
        .field("extremumValue", &WheelFrictionCurve::extremumValue, "× load")
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip, "slip")
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue, "× load")
        .field("stiffness", &WheelFrictionCurve::stiffness, "factor");

    r.enumeration<JointKind>("JointKind", {{"ConeTwist", 0}, {"Hinge", 1}});
    r.component<Joint>("Joint")
        .field("kind", &Joint::kind)
        .field("connectedBody", &Joint::connectedBody)
        .field("axis", &Joint::axis, "object local")
        .field("swingLimit", &Joint::swingLimit, "degrees")
        .field("twistLimit", &Joint::twistLimit, "degrees")
        .field("lowerLimit", &Joint::lowerLimit, "degrees")
        .field("upperLimit", &Joint::upperLimit, "degrees")
        .field("softness", &Joint::softness, "0 … 1");
    r.component<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass_, "kg")
        .field("drag", &RigidBody::drag_, "1/s")
        .field("angularDrag", &RigidBody::angularDrag_, "1/s")
        .field("useGravity", &RigidBody::useGravity_)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("interpolate", &RigidBody::interpolate_)
        .field("maxAngularVelocity", &RigidBody::maxAngularVelocity_, "rad/s")
        .field("maxDepenetrationVelocity", &RigidBody::maxDepenetrationVelocity_, "m/s")
        .field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass_)
        .field("centerOfMass", &RigidBody::centerOfMass_, "m, local")
        .field("automaticInertiaTensor", &RigidBody::automaticInertiaTensor_)
        .field("inertiaTensor", &RigidBody::inertia_, "kg·m², local diagonal")
        .field("freezeRotationX", &RigidBody::freezeRotationX_)
        .field("freezeRotationY", &RigidBody::freezeRotationY_)
        .field("freezeRotationZ", &RigidBody::freezeRotationZ_)
        .field("freezePositionX", &RigidBody::freezePositionX_)
        .field("freezePositionY", &RigidBody::freezePositionY_)
        .field("freezePositionZ", &RigidBody::freezePositionZ_);

    auto box = r.component<BoxCollider>("BoxCollider");
    box.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    box.field("size", &BoxCollider::size_, "m").field("center", &BoxCollider::center_, "m, local");

    auto sphere = r.component<SphereCollider>("SphereCollider");
    sphere.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    sphere.field("radius", &SphereCollider::radius_, "m").field("center", &SphereCollider::center_, "m, local");

    auto capsule = r.component<CapsuleCollider>("CapsuleCollider");
    capsule.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    capsule.field("radius", &CapsuleCollider::radius_, "m")
        .field("height", &CapsuleCollider::height_, "m")
        .field("direction", &CapsuleCollider::direction_, "0 = x, 1 = y, 2 = z")
        .field("center", &CapsuleCollider::center_, "m, local");

    auto mesh = r.component<MeshCollider>("MeshCollider");
    mesh.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    mesh.field("vertices", &MeshCollider::vertices_, "m, local")
        .field("indices", &MeshCollider::indices_, "three per triangle")
        .field("convex", &MeshCollider::convex_);

    r.component<WheelCollider>("WheelCollider")
        .field("radius", &WheelCollider::radius_, "m")
        .field("suspensionDistance", &WheelCollider::suspensionDistance_, "m")
        .field("suspensionSpring", &WheelCollider::spring_)
        .field("mass", &WheelCollider::mass_, "kg")
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate_, "N·m·s/rad")
        .field("rollingResistance", &WheelCollider::rollingResistance_, "× load")
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance_, "m")
        .field("center", &WheelCollider::center_, "m, local")
        .field("forwardFriction", &WheelCollider::forwardFriction_)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction_)
        .field("motorTorque", &WheelCollider::motorTorque_, "N·m")
        .field("brakeTorque", &WheelCollider::brakeTorque_, "N·m")
        .field("steerAngle", &WheelCollider::steerAngle_, "degrees")
        .field("subStepSpeedThreshold", &WheelCollider::subStepSpeedThreshold_, "m/s")
        .field("subStepsBelow", &WheelCollider::subStepsBelow_, "1 ... 16")
        .field("subStepsAbove", &WheelCollider::subStepsAbove_, "1 ... 16");
}

} // namespace sl
