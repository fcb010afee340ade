/*
 * Turns wheel slip into tyre marks and puffs, and impacts into dents. onEnable has to find the
 * controller first: it hooks up the two events, records the parts' rest poses and fills the puff
 * pool, which the other methods then work on. Marks and smoke are polled from the wheel data in
 * onFrame, whereas dents change only when an event calls dent or RestoreBody.
 */
#include "game/car/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/car/VehicleController.h"

namespace game {

namespace {
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
} // namespace

void CarEffects::onEnable() {
    VehicleController* car = object().findComponent<VehicleController>();
    car_ = car ? sl::Ref<VehicleController>(car) : sl::Ref<VehicleController>();
    if (!car)
        return;
    car->processContacts = true;
    car->computeExtendedTireData = true;
    // The flag outlives a disable, so enabling again adds no second pair of handlers, which would
    // dent the body twice per impact. Dents need a live component; a reset restores the body even
    // while it is not live.
    if (!subscribed_) {
        subscribed_ = true;
        sl::Ref<sl::Component> self = ref();
        car->onImpact.add([this, self] {
            if (self && isLive())
                dent();
        });
        car->onReset.add([this, self] {
            if (self)
                RestoreBody();
        });
    }
    // Rest poses are taken only while the list is empty. Enabling again with a dented body must
    // not record the dents as the shape to restore.
    if (parts_.empty() && body)
        for (sl::Transform* c : body->children()) {
            Part p;
            p.transform = c;
            p.position = c->localPosition();
            p.rotation = c->localRotation();
            p.scale = c->localScale();
            parts_.push_back(p);
        }
    if (puffs_.empty()) {
        // The pool lives in the scene, not on the car: puffs stay where they were made as the car drives on.
        puffs_.resize(static_cast<size_t>(std::max(smokePuffs, 0)));
        for (Puff& p : puffs_) {
            sl::SceneObject& o = scene().createObject(object().name() + " smoke");
            sl::MeshDrawer& d = o.addComponent<sl::MeshDrawer>();
            d.mesh = "sphere";
            d.castShadows = false;
            d.receiveShadows = false;
            d.material.unlit = false;
            o.setActive(false);
            p.object = o.ref();
            p.drawer = &d;
        }
    }
}

// The puffs belong to the scene rather than to the car's object, so they are destroyed here
// explicitly.
void CarEffects::onDestroy() {
    for (Puff& p : puffs_)
        if (p.object)
            scene().destroy(*p.object);
    puffs_.clear();
}

// Counts the car's own batch only; marks laid into a surface's batch are not included.
int CarEffects::liveMarks() const {
    const sl::DecalBatch* b = marks.get();
    return b ? static_cast<int>(b->decals.size()) : 0;
}

int CarEffects::livePuffs() const {
    int n = 0;
    for (const Puff& p : puffs_)
        if (p.object && p.object->activeSelf())
            ++n;
    return n;
}

void CarEffects::emitPuff(const glm::vec3& at, const glm::vec4& colour, const glm::vec3& drift) {
    // An empty pool must leave here, as the modulo below would divide by zero.
    if (puffs_.empty())
        return;
    Puff& p = puffs_[nextPuff_];
    // Slots are reused in turn, so a busy pool cuts its oldest puff short. Four wheels at 18 puffs
    // per second and 1.4 s of life would want about 100, more than the default 48.
    nextPuff_ = (nextPuff_ + 1) % puffs_.size();
    if (!p.object)
        return;
    p.age = 0.0f;
    p.colour = colour;
    p.drift = drift;
    p.object->transform().setPosition(at);
    p.object->transform().setLocalScale(glm::vec3(0.3f));
    p.drawer->material.color = colour;
    p.object->setActive(true);
}

void CarEffects::onFrame() {
    VehicleController* car = car_.get();
    const float dt = time().frameDelta;
    if (!car || dt <= 0.0f)
        return;
    const auto& wheels = car->wheelData();
    tracks_.resize(wheels.size());
    const glm::vec3 carVelocity = car->cachedRigidbody() ? car->cachedRigidbody()->velocity() : glm::vec3(0.0f);
    for (size_t i = 0; i < wheels.size(); ++i) {
        const auto& wd = wheels[i];
        WheelTrack& t = tracks_[i];
        const bool soft = wd.groundMaterial && wd.groundMaterial->surfaceType == GroundMaterial::SurfaceType::Soft;
        const float slip = wd.combinedTireSlip;
        const glm::vec3 at = wd.hit.point + wd.hit.normal * 0.02f;
        // Marks.
        sl::DecalBatch* batch = marks.get();
        if (wd.groundMaterial && wd.groundMaterial->marksRenderer)
            if (auto* own = wd.groundMaterial->marksRenderer->findComponent<sl::DecalBatch>())
                batch = own;
        if (wd.grounded && !soft && slip > markMinSlip && batch) {
            // The first sliding frame only sets the anchor. Otherwise the new streak would start
            // with a mark stretching back to wherever the previous slide ended.
            if (!t.sliding) {
                t.sliding = true;
                t.last = at;
            }
            const glm::vec3 d = at - t.last;
            const float length = glm::length(d);
            // Waits until the contact has moved half a mark's length (0.3 m by default), so slow
            // slides don't pile up tiny decals. The strict comparison also keeps the division by
            // length away from zero.
            if (length > markMaxLength * 0.5f) {
                sl::Decal mark;
                mark.position = t.last + d * 0.5f;
                mark.normal = wd.hit.normal;
                mark.forward = d / length;
                // The extra 4 cm makes neighbouring marks overlap, hiding the joints.
                mark.size = {markWidth, std::min(length, markMaxLength) + 0.04f};
                mark.color = markColor;
                // With the defaults, alpha runs from 0.4 × 0.75 = 0.3 at 2.5 m/s of slip to the
                // full 0.75 at 5 m/s.
                mark.color.a *= 0.4f + 0.6f * clamp01((slip - markMinSlip) / markMinSlip);
                batch->add(mark);
                t.last = at;
            }
        } else {
            t.sliding = false;
        }
        // Smoke and dust.
        const float smokeSlip = soft ? std::fabs(wd.tireSlip.y) + 0.5f * std::fabs(wd.localVelocity.x) : slip;
        const float threshold = soft ? 2.0f : smokeMinSlip;
        if (wd.grounded && smokeSlip > threshold) {
            // Fractions of a puff carry over between frames, so the rate doesn't depend on the
            // frame rate. At full rate and 60 frames per second each frame adds 0.3, giving a puff
            // on the fourth. The 0.3 offset starts smoke at 30 % of the rate; on hard ground it is
            // full from 6.8 m/s.
            t.smokeDebt += smokeRate * dt * clamp01((smokeSlip - threshold) / threshold + 0.3f);
            while (t.smokeDebt >= 1.0f) {
                t.smokeDebt -= 1.0f;
                emitPuff(at + glm::vec3(0, 0.15f, 0), soft ? dustColor : smokeColor, carVelocity * 0.15f);
            }
        } else {
            t.smokeDebt = 0.0f;
        }
    }
    for (Puff& p : puffs_) {
        if (!p.object || !p.object->activeSelf())
            continue;
        p.age += dt;
        if (p.age >= smokeLife) {
            p.object->setActive(false);
            continue;
        }
        const float k = p.age / smokeLife;
        sl::Transform& tr = p.object->transform();
        tr.setPosition(tr.position() + (glm::vec3(0, 0.5f, 0) + p.drift * (1.0f - k)) * dt);
        // The square root makes a puff swell early: at a quarter of its life it is already 0.3 +
        // 1.5 × 0.5 = 1.05 m wide.
        tr.setLocalScale(glm::vec3(0.3f + (smokeSize - 0.3f) * std::sqrt(k)));
        p.drawer->material.color = glm::vec4(glm::vec3(p.colour), p.colour.a * (1.0f - k) * (1.0f - k));
    }
}

void CarEffects::dent() {
    const VehicleController* car = car_.get();
    if (!car || parts_.empty())
        return;
    const glm::vec3 v = car->localImpactVelocity(); // the other side's velocity relative to the car, car axes
    const float speed = glm::length(v);
    if (speed <= dentMinSpeed)
        return;
    // The body moves towards what it hits: the dent points along the other side's relative motion.
    const glm::vec3 push = v / speed;
    const glm::vec3 where = car->localImpactPosition();
    const float depth = dentPerSpeed * (speed - dentMinSpeed);
    for (Part& p : parts_) {
        if (!p.transform)
            continue;
        const float d = glm::distance(p.transform->localPosition(), where);
        if (d >= dentRadius)
            continue;
        // Whatever remains of the part's limit caps the push. By default, an 8 m/s impact has a
        // depth of 0.012 × 5 = 0.06 m, so a part 0.7 m away, half the radius, moves 0.03 m.
        const float amount = std::min(depth * (1.0f - d / dentRadius), maxDent - p.dent);
        if (amount <= 0.0f)
            continue;
        p.dent += amount;
        p.transform->setLocalPosition(p.transform->localPosition() + push * amount);
        // Crumple: flatten along the push a little and tilt the part, within the same limit.
        const glm::vec3 squash = glm::vec3(1.0f) - glm::abs(push) * (0.8f * p.dent);
        p.transform->setLocalScale(p.scale * glm::max(squash, glm::vec3(0.75f)));
        const glm::vec3 axis = glm::cross(push, glm::vec3(0, 1, 0));
        // A push straight up or down has no cross product with the up axis. Normalising it would
        // divide by zero, so the part keeps its present tilt.
        if (glm::length(axis) > 1e-3f)
            p.transform->setLocalRotation(glm::angleAxis(p.dent * 0.9f, glm::normalize(axis)) * p.rotation);
    }
}

void CarEffects::RestoreBody() {
    for (Part& p : parts_) {
        if (!p.transform)
            continue;
        p.transform->setLocalPosition(p.position);
        p.transform->setLocalRotation(p.rotation);
        p.transform->setLocalScale(p.scale);
        // Clearing the total gives the part its whole dent allowance again.
        p.dent = 0.0f;
    }
}

void registerCarEffects(sl::TypeRegistry& r) {
    r.component<CarEffects>("CarEffects")
        .field("marks", &CarEffects::marks)
        .field("markMinSlip", &CarEffects::markMinSlip, "m/s")
        .field("markWidth", &CarEffects::markWidth, "m")
        .field("markMaxLength", &CarEffects::markMaxLength, "m")
        .field("markColor", &CarEffects::markColor, "RGBA")
        .field("smokePuffs", &CarEffects::smokePuffs, "pool size")
        .field("smokeMinSlip", &CarEffects::smokeMinSlip, "m/s")
        .field("smokeRate", &CarEffects::smokeRate, "puffs per second per wheel")
        .field("smokeLife", &CarEffects::smokeLife, "s")
        .field("smokeSize", &CarEffects::smokeSize, "m")
        .field("smokeColor", &CarEffects::smokeColor, "RGBA")
        .field("dustColor", &CarEffects::dustColor, "RGBA")
        .field("body", &CarEffects::body)
        .field("dentMinSpeed", &CarEffects::dentMinSpeed, "m/s")
        .field("dentPerSpeed", &CarEffects::dentPerSpeed, "m per m/s")
        .field("dentRadius", &CarEffects::dentRadius, "m")
        .field("maxDent", &CarEffects::maxDent, "m")
        .method("RestoreBody", &CarEffects::RestoreBody);
}

} // namespace game
