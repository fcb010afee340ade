// The car body's contacts: impacts (the body hits something) and drags (it scrapes along something).
//
// For each contact point, with v the body's velocity at the point minus the other body's, n the contact normal
// (from the other collider towards the car) and d = v·n (negative while closing):
//     impact  if d < -impactThreeshold, or the collision has just begun faster than impactMinSpeed;
//     drag    else if d < impactThreeshold;
//     ignored otherwise (the contact is opening).
// A batch's impacts add their mean local position and velocity to sums that the next allowed event averages
// (events come at least impactInterval × (1 ± impactIntervalRandom) apart). Drags are smoothed:
//     position ← lerp(position, p, 10·dt), velocity ← lerp(velocity, v, 20·dt) while scraping,
//     velocity ← lerp(velocity, 0, 10·dt) otherwise (every frame).
// Hardness: +1 on a Hard ground material, -1 on a Soft one, 0 with none; a sum ≥ 0 counts as hard.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "game/car/VehicleController.h"

namespace game {

namespace {
glm::vec3 lerp3(const glm::vec3& a, const glm::vec3& b, float t) {
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return a + (b - a) * t;
}
} // namespace

int VehicleController::hardnessOf(const sl::Collider* collider) {
    static const std::string kNone;
    UpdateGroundMaterialCached(collider ? collider->material().name : kNone, m_impactLookedUp, m_lastImpactedMaterial,
                               m_impactedGroundMaterial);
    if (!m_impactedGroundMaterial)
        return 0;
    return m_impactedGroundMaterial->surfaceType == GroundMaterial::SurfaceType::Hard ? 1 : -1;
}

void VehicleController::onCollisionBegin(const sl::Collision& collision) {
    if (glm::length(collision.relativeVelocity) > 4.0f)
        m_lastStrongImpactTime = static_cast<float>(time().now());
    if (processContacts)
        ProcessContacts(collision, true);
}

void VehicleController::onCollisionPersist(const sl::Collision& collision) {
    if (processContacts)
        ProcessContacts(collision, false);
}

void VehicleController::ProcessContacts(const sl::Collision& collision, bool forceImpact) {
    if (!m_rigidbody)
        return;
    glm::vec3 impactPos(0.0f), impactVel(0.0f), dragPos(0.0f), dragVel(0.0f);
    int impactCount = 0, impactHardness = 0, dragCount = 0, dragHardness = 0;
    const float minSpeed2 = impactMinSpeed * impactMinSpeed;
    const bool fastNew = forceImpact && glm::dot(collision.relativeVelocity, collision.relativeVelocity) > minSpeed2;
    for (const sl::ContactPoint& c : collision.contacts) {
        const int h = hardnessOf(collision.collider);
        glm::vec3 v = m_rigidbody->pointVelocity(c.point);
        if (collision.rigidBody)
            v -= collision.rigidBody->pointVelocity(c.point);
        const float d = glm::dot(v, c.normal);
        if (d < -impactThreeshold || fastNew) {
            impactPos += c.point;
            impactVel += collision.relativeVelocity;
            impactHardness += h;
            ++impactCount;
        } else if (d < impactThreeshold) {
            dragPos += c.point;
            dragVel += v;
            dragHardness += h;
            ++dragCount;
        }
    }
    if (impactCount > 0) {
        const float inv = 1.0f / static_cast<float>(impactCount);
        ++m_sumImpactCount;
        m_sumImpactPosition += m_transform->inverseTransformPoint(impactPos * inv);
        m_sumImpactVelocity += m_transform->inverseTransformDirection(impactVel * inv);
        m_sumImpactHardness += impactHardness;
    }
    if (dragCount > 0) {
        const float inv = 1.0f / static_cast<float>(dragCount);
        UpdateDragState(m_transform->inverseTransformPoint(dragPos * inv),
                        m_transform->inverseTransformDirection(dragVel * inv), dragHardness, sl::Time::kPhysicsStep);
    }
}

void VehicleController::UpdateDragState(const glm::vec3& dragPosition, const glm::vec3& dragVelocity, int dragHardness,
                                        float dt) {
    if (glm::dot(dragVelocity, dragVelocity) > 0.001f) {
        m_localDragPosition = lerp3(m_localDragPosition, dragPosition, 10.0f * dt);
        m_localDragVelocity = lerp3(m_localDragVelocity, dragVelocity, 20.0f * dt);
        m_localDragHardness = dragHardness;
    } else {
        m_localDragVelocity = lerp3(m_localDragVelocity, glm::vec3(0.0f), 10.0f * dt);
    }
}

void VehicleController::HandleImpacts() {
    const float now = static_cast<float>(time().now());
    if (now - m_lastImpactTime < impactInterval || m_sumImpactCount < 1)
        return;
    const float inv = 1.0f / static_cast<float>(m_sumImpactCount);
    m_sumImpactPosition *= inv;
    m_sumImpactVelocity *= inv;
    if (onImpact.size() > 0) {
        current = this;
        onImpact.invoke();
        current = nullptr;
    }
    m_sumImpactCount = 0;
    m_sumImpactPosition = glm::vec3(0.0f);
    m_sumImpactVelocity = glm::vec3(0.0f);
    m_sumImpactHardness = 0;
    m_lastImpactTime = now + impactInterval * random(-impactIntervalRandom, impactIntervalRandom);
}

} // namespace game
