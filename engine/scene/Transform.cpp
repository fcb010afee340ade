/*
 * Stores position, rotation and scale relative to a parent and works out world values on request
 * by walking up the parent chain. World setters go the other way: they convert through the
 * parent's world values and write only the local fields, so moving a parent carries its children
 * along. The free functions at the top convert between Euler degrees, directions and quaternions
 * for the methods below. setParent keeps the parent pointer and the parent's child list in step,
 * and the lookups by index, path and ancestry rely on that.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sl {

// The result lies in [0, 360): 725 gives 5, and -30 stays -30 after fmod, then becomes 330.
float wrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f) // fmod of a tiny negative number can round up to 360
        d = 0.0f;
    return d + 0.0f; // turns -0 into 0
}

// R = Ry(y) * Rx(x) * Rz(z): yaw outermost, then pitch, then roll.
glm::quat eulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// With M = Ry * Rx * Rz (rows i, columns j):
//   M[1][2] = -sin x,  M[0][2] = sin y cos x,  M[2][2] = cos y cos x,  M[1][0] = cos x sin z,  M[1][1] = cos x cos z
// so x = asin(-M12), y = atan2(M02, M22), z = atan2(M10, M11). At |sin x| = 1 roll and yaw share an axis;
// roll is taken as 0 and yaw = atan2(-M20, M00).
glm::vec3 quatToEuler(const glm::quat& q) {
    // A quaternion that is not unit length would give a matrix with wrong entries, so it is
    // normalized first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // glm is column-major: m[col][row]
    auto M = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    const float sx = std::clamp(-M(1, 2), -1.0f, 1.0f);
    float x, y, z;
    // The limit is reached at a pitch of about 89.74 degrees; beyond it cos x is so small that the
    // usual atan2 arguments are mostly rounding noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(M(0, 2), M(2, 2));
        z = std::atan2(M(1, 0), M(1, 1));
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-M(2, 0), M(0, 0));
        z = 0.0f;
    }
    // A pitch of -90 degrees comes back as 270, so callers must not expect negative angles.
    return {wrapDegrees360(glm::degrees(x)), wrapDegrees360(glm::degrees(y)), wrapDegrees360(glm::degrees(z))};
}

// Builds a rotation that turns +Z to forward, with +Y as near to up as possible: forward +Z with
// up +Y gives the identity.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // The negated comparison also catches a NaN length; such input, or a near-zero one, yields the
    // identity.
    if (!(len > 1e-6f) || !std::isfinite(len))
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // The substitute axis is Y unless forward is itself close to Y, so the cross product cannot
    // vanish again.
    if (glm::length(r) < 1e-6f) // forward along up: any right vector will do
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f))); // columns: x, y, z axes
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = eulerToQuat(degrees); }

// Scale applies first, then rotation, then translation. The recursion rebuilds each ancestor's
// matrix on every call, so the cost grows with depth.
glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

// The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

// Multiplies scales axis by axis and ignores rotations between levels, so it is only approximate
// when a rotated child sits under a non-uniform scale.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p;
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

// The order of the two calls does not matter: each reads only the parent and writes a different
// local field.
void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Multiplying on the right turns about the object's own axes; normalizing keeps rounding errors
// from building up over many calls.
void Transform::rotateLocal(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(localRotation_ * eulerToQuat(degrees));
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    const glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) > 1e-6f)
        setRotation(lookRotation(dir, up));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    SL_ASSERT(parent != this, "an object cannot be its own parent");
    SL_ASSERT(!parent || !parent->isChildOf(*this), "setParent would make a cycle: the new parent is a descendant");
    if (parent == parent_)
        return;
    // World values must be taken before parent_ changes, since they are computed through it.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes
        // 3 locally. An axis where the parent is 0 takes the world scale undivided.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    owner_->scene().objectActivationChanged(*owner_);
}

Transform* Transform::child(int index) const {
    SL_ASSERT(index >= 0 && index < childCount(), "child index out of range: check childCount() first");
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_)
        return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Empty and "." segments are skipped, so "a//./b" equals "a/b" and an empty path returns this
// object. ".." has no special meaning.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        const Transform* next = nullptr;
        // The first live match wins with no backtracking: a second sibling of the same name is not
        // searched when the rest of the path fails.
        for (Transform* c : current->children_)
            if (!c->owner_->destroyed() && c->owner_->name() == name) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Counts an object as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

} // namespace sl
