/*
 * Turns wheel slip into decal marks, at most one per wheel in a physics step. onPhysicsStep asks
 * the virtual inputs() for the wheel state, which each concrete emitter answers from the chassis
 * it looked up at start. A slipping wheel's contact then travels to layMark through the shared
 * fields hit and skidMarkPos. layMark works out the direction from the previous mark and passes
 * the placement to the component on the decal template, which keeps the copies.
 */
#include "game/rider/skidMarksBike.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/rider/skidMarksDestroyBike.h"
#include "game/twowheel/bicycle_code.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

void SkidMarkEmitter::onPhysicsStep() {
    const SkidInputs in = inputs();
    if (!in.valid())
        return;
    // getGroundHit overwrites hit and layMark reads its normal, so the rear mark must be laid
    // before the front wheel is queried.
    if (in.rearSliding() && in.rear->getGroundHit(hit)) {
        skidMarkPos = hit.point + glm::vec3(0.0f, 0.02f, 0.0f);
        layMark(1.0f);
    }
    if (in.frontSkidding() && in.front->getGroundHit(hit)) {
        skidMarkPos = hit.point + glm::vec3(0.0f, 0.02f, 0.0f);
        layMark(0.6f);
    }
}

void SkidMarkEmitter::layMark(float widthScale) {
    sl::Transform* decal = skidMarkDecal.get();
    if (decal) {
        glm::vec3 s = decal->localScale();
        // The width must be on the template before lay() runs, because lay() reads the template's
        // scale to size the mark.
        s.x = widthScale;
        decal->setLocalScale(s);
    }
    // The zero vector stands for no previous contact, so there is nothing to point back at yet.
    if (lastSkidMarkPos != glm::vec3(0.0f)) {
        relativePos = lastSkidMarkPos - skidMarkPos;
        // 1e-12 is a squared length, so steps up to 0.000001 m keep the former rotation; so short
        // a vector gives no dependable direction.
        if (glm::dot(relativePos, relativePos) > 1e-12f)
            rotationToLastSkidmark = sl::lookRotation(relativePos, glm::vec3(0, 1, 0));
        if (decal)
            if (auto* marks = decal->object().findComponent<skidMarksDestroyBike>()) {
                marks->lay(skidMarkPos, rotationToLastSkidmark, hit.normal);
                // Counts the marks handed over so far; it does not drop when old ones expire.
                ++marksLaid_;
            }
    }
    lastSkidMarkPos = skidMarkPos;
}

void skidMarksBike::onStart() { linkToBike = object().findComponent<pro_bike5Bike>(); }

SkidInputs skidMarksBike::inputs() const { return skidInputsOf(linkToBike.get()); }

void skidMarks::onStart() { linkToBike = object().findComponent<bicycle_code>(); }

SkidInputs skidMarks::inputs() const { return skidInputsOf(linkToBike.get()); }

// The shared fields are added to each concrete emitter's own entry, since SkidMarkEmitter itself
// is not registered here.
template <class T> static void emitterFields(sl::TypeRegistry::ComponentBuilder<T>& c) {
    c.field("skidMarkDecal", &T::skidMarkDecal)
        .field("skidMarkPos", &T::skidMarkPos, "m, world")
        .field("lastSkidMarkPos", &T::lastSkidMarkPos, "m, world")
        .field("relativePos", &T::relativePos, "m");
}

template <class T> static void markFields(sl::TypeRegistry& r, const char* name) {
    r.component<T>(name)
        .field("destoryThisTime", &T::destoryThisTime, "s")
        .field("alphaFade", &T::alphaFade, "alpha per physics step")
        .field("skidMatGO", &T::skidMatGO)
        .field("maxMarks", &T::maxMarks, "marks");
}

void registerSkidMarks(sl::TypeRegistry& r) {
    auto c = r.component<skidMarksBike>("skidMarksBike");
    c.field("linkToBike", &skidMarksBike::linkToBike);
    emitterFields(c);
    auto b = r.component<skidMarks>("skidMarks");
    b.field("linkToBike", &skidMarks::linkToBike);
    emitterFields(b);
    markFields<skidMarksDestroyBike>(r, "skidMarksDestroyBike");
    markFields<skidMarksDestroy>(r, "skidMarksDestroy");
}

} // namespace game
