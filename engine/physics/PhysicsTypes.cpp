/*
 * Describes the physics records, the joint enum and the components to a TypeRegistry, field by
 * field, with a unit or hint and often an allowed range. Records and the enum are registered ahead
 * of the components whose fields use them. Several ranges are shared constants, so changing one
 * shifts the limits of unrelated fields. The quoted field names are independent of the member
 * names: inertiaTensor maps to inertia_ and suspensionSpring to spring_.
 */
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

namespace {
// What the world holds, so that no value read from a file can push a body out of float precision:
// positions and local offsets within 10 km, sizes and distances up to 10 km, masses from 1 g to 10,000 t.
constexpr double kWorld = 1e4;        // m
// Signed, since it bounds local offsets such as centres and mesh vertices, which lie on either
// side of the object's origin.
constexpr FieldRange kOffset{-kWorld, kWorld};
constexpr FieldRange kSize{0.0, kWorld};
// The lower end stays above zero because Bullet treats a body of mass 0 as static.
constexpr FieldRange kMass{1e-3, 1e7}; // kg
// Starting at zero keeps 1 + drag × dt at 1 or more in the world's step, so drag can slow a body
// but never speed it up.
constexpr FieldRange kRate{0.0, 1e3};  // 1/s, slips, load factors
// Both signs are allowed, so a motor can drive a wheel either way.
constexpr FieldRange kTorque{-1e7, 1e7}; // N·m
constexpr FieldRange kUnitClamped{0.0, 1.0, true};
} // namespace

void registerPhysicsTypes(TypeRegistry& r) {
    // RigidBody stands for the whole set: everything here is registered in one call, so finding it
    // means the other types are there too.
    if (r.find("RigidBody"))
        return; // already registered (the game and tests may both ask)
    r.record<PhysicsMaterial>("PhysicsMaterial")
        .field("name", &PhysicsMaterial::name)
        .field("friction", &PhysicsMaterial::friction, "0 ... about 1.2", kRate)
        .field("bounciness", &PhysicsMaterial::bounciness, "0 ... 1", kUnitClamped);
    r.record<SuspensionSpring>("SuspensionSpring")
        .field("spring", &SuspensionSpring::spring, "N/m", FieldRange{0.0, 1e9})
        .field("damper", &SuspensionSpring::damper, "N·s/m", FieldRange{0.0, 1e8})
        .field("targetPosition", &SuspensionSpring::targetPosition, "0 (extended) ... 1 (compressed)", kUnitClamped);
    // One record serves both friction directions of a wheel: forwardFriction and sidewaysFriction
    // below each hold their own curve.
    r.record<WheelFrictionCurve>("WheelFrictionCurve")
        .field("extremumSlip", &WheelFrictionCurve::extremumSlip, "slip", kRate)
        .field("extremumValue", &WheelFrictionCurve::extremumValue, "× load", kRate)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip, "slip", kRate)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue, "× load", kRate)
        .field("stiffness", &WheelFrictionCurve::stiffness, "factor", kRate);

    // These numbers must stay equal to the values of the JointKind enumerators.
    r.enumeration<JointKind>("JointKind", {{"ConeTwist", 0}, {"Hinge", 1}});
    // No ranges are given here. Joint::connect clamps softness to 0 ... 1 and the swing and twist
    // limits to 0 ... 175 degrees, so a stored twistLimit of 200 acts as 175. The swing and twist
    // limits matter only to a cone twist, the lower and upper limits only to a hinge.
    r.component<Joint>("Joint")
        .field("kind", &Joint::kind)
        .field("connectedBody", &Joint::connectedBody)
        .field("axis", &Joint::axis, "object local")
        .field("swingLimit", &Joint::swingLimit, "degrees")
        .field("twistLimit", &Joint::twistLimit, "degrees")
        .field("lowerLimit", &Joint::lowerLimit, "degrees")
        .field("upperLimit", &Joint::upperLimit, "degrees")
        .field("softness", &Joint::softness, "0 … 1");
    // maxDepenetrationVelocity has no range, so the huge values that PhysicsWorld reads as no cap
    // (1e29 and above) can be stored.
    r.component<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass_, "kg", kMass)
        .field("drag", &RigidBody::drag_, "1/s", kRate)
        .field("angularDrag", &RigidBody::angularDrag_, "1/s", kRate)
        .field("useGravity", &RigidBody::useGravity_)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("interpolate", &RigidBody::interpolate_)
        .field("maxAngularVelocity", &RigidBody::maxAngularVelocity_, "rad/s", FieldRange{0.0, 1e4})
        .field("maxDepenetrationVelocity", &RigidBody::maxDepenetrationVelocity_, "m/s")
        .field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass_)
        .field("centerOfMass", &RigidBody::centerOfMass_, "m, local", kOffset)
        .field("automaticInertiaTensor", &RigidBody::automaticInertiaTensor_)
        .field("inertiaTensor", &RigidBody::inertia_, "kg·m², local diagonal", FieldRange{0.0, 1e9})
        .field("freezeRotationX", &RigidBody::freezeRotationX_)
        .field("freezeRotationY", &RigidBody::freezeRotationY_)
        .field("freezeRotationZ", &RigidBody::freezeRotationZ_)
        .field("freezePositionX", &RigidBody::freezePositionX_)
        .field("freezePositionY", &RigidBody::freezePositionY_)
        .field("freezePositionZ", &RigidBody::freezePositionZ_);

    // The shared Collider fields are listed again for the box, sphere, capsule and mesh, so a new
    // shared field has to be added in all four places.
    auto box = r.component<BoxCollider>("BoxCollider");
    box.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    box.field("size", &BoxCollider::size_, "m", kSize).field("center", &BoxCollider::center_, "m, local", kOffset);

    auto sphere = r.component<SphereCollider>("SphereCollider");
    sphere.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    sphere.field("radius", &SphereCollider::radius_, "m", kSize).field("center", &SphereCollider::center_, "m, local", kOffset);

    auto capsule = r.component<CapsuleCollider>("CapsuleCollider");
    capsule.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    capsule.field("radius", &CapsuleCollider::radius_, "m", kSize)
        .field("height", &CapsuleCollider::height_, "m", kSize)
        .field("direction", &CapsuleCollider::direction_, "0 = x, 1 = y, 2 = z", FieldRange{0, 2})
        .field("center", &CapsuleCollider::center_, "m, local", kOffset);

    auto mesh = r.component<MeshCollider>("MeshCollider");
    mesh.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
    // Indices are not checked against the vertex count here; MeshCollider::buildShape does that
    // before it bakes triangles.
    mesh.field("vertices", &MeshCollider::vertices_, "m, local", kOffset)
        .field("indices", &MeshCollider::indices_, "three per triangle")
        .field("convex", &MeshCollider::convex_);

    // The radius starts at 1 mm, which keeps it above zero, and both sub-step counts start at 1.
    r.component<WheelCollider>("WheelCollider")
        .field("radius", &WheelCollider::radius_, "m", FieldRange{1e-3, 100.0})
        .field("suspensionDistance", &WheelCollider::suspensionDistance_, "m", FieldRange{0.0, 100.0})
        .field("suspensionSpring", &WheelCollider::spring_)
        .field("mass", &WheelCollider::mass_, "kg", kMass)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate_, "N·m·s/rad", FieldRange{0.0, 1e6})
        .field("rollingResistance", &WheelCollider::rollingResistance_, "× load", kRate)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance_, "m", FieldRange{-100.0, 100.0})
        .field("center", &WheelCollider::center_, "m, local", kOffset)
        .field("forwardFriction", &WheelCollider::forwardFriction_)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction_)
        .field("motorTorque", &WheelCollider::motorTorque_, "N·m", kTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque_, "N·m", kTorque)
        .field("steerAngle", &WheelCollider::steerAngle_, "degrees", FieldRange{-360.0, 360.0})
        .field("subStepSpeedThreshold", &WheelCollider::subStepSpeedThreshold_, "m/s", FieldRange{0.0, 1e4})
        .field("subStepsBelow", &WheelCollider::subStepsBelow_, "1 ... 16", FieldRange{1, 16, true})
        .field("subStepsAbove", &WheelCollider::subStepsAbove_, "1 ... 16", FieldRange{1, 16, true});
}

} // namespace sl
