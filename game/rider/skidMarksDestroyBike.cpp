#include "game/rider/skidMarksDestroyBike.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void skidMarksDestroyBike::onStart() { prepare(); }

void skidMarksDestroyBike::prepare() {
    if (prepared_)
        return;
    prepared_ = true;
    if (sl::Transform* mesh = transform().find("skidPrefabMesh")) {
        skidMatGO = mesh;
        if (auto* drawer = mesh->object().findComponent<sl::MeshDrawer>()) {
            color_ = drawer->material.color;
            drawer->setEnabled(false); // the look of the copies, not a mark itself
        }
        meshSize_ = {mesh->localScale().x, mesh->localScale().z};
    }
    sl::DecalBatch* b = object().findComponent<sl::DecalBatch>();
    if (!b)
        b = &object().addComponent<sl::DecalBatch>();
    b->fadePerSecond = 0.0f; // each mark fades per physics step here
    b->decals.clear();
    b->decals.reserve(static_cast<size_t>(std::max(1, maxMarks)));
    laidAtStep_.clear();
    laidAtStep_.reserve(static_cast<size_t>(std::max(1, maxMarks)));
    batch_ = b;
}

void skidMarksDestroyBike::lay(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& groundNormal) {
    prepare();
    sl::DecalBatch* b = batch_.get();
    if (!b)
        return;
    if (b->decals.size() >= static_cast<size_t>(std::max(1, maxMarks))) { // full: the oldest gives way
        b->decals.erase(b->decals.begin());
        laidAtStep_.erase(laidAtStep_.begin());
    }
    const glm::vec3 scale = transform().localScale();
    glm::vec3 n = glm::length(groundNormal) > 1e-4f ? glm::normalize(groundNormal) : glm::vec3(0, 1, 0);
    // The mark's forward on the ground plane; a forward along the normal (a mark pointing straight up a wall)
    // falls back to the rotation's up.
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    f -= n * glm::dot(f, n);
    if (glm::length(f) < 1e-4f)
        f = rotation * glm::vec3(0, 1, 0);
    sl::Decal d;
    d.position = position;
    d.normal = n;
    d.forward = glm::normalize(f);
    d.size = {meshSize_.x * scale.x, meshSize_.y * scale.z};
    d.color = color_;
    b->decals.push_back(d);
    laidAtStep_.push_back(step_);
}

void skidMarksDestroyBike::onPhysicsStep() {
    ++step_;
    sl::DecalBatch* b = batch_.get();
    if (!b || b->decals.empty())
        return;
    const long long lifeSteps = std::llround(destoryThisTime / sl::Time::kPhysicsStep);
    // Marks are in the order they were laid, so the expired ones are at the front.
    size_t expired = 0;
    while (expired < laidAtStep_.size() && step_ - laidAtStep_[expired] >= lifeSteps)
        ++expired;
    if (expired) {
        b->decals.erase(b->decals.begin(), b->decals.begin() + static_cast<std::ptrdiff_t>(expired));
        laidAtStep_.erase(laidAtStep_.begin(), laidAtStep_.begin() + static_cast<std::ptrdiff_t>(expired));
    }
    for (sl::Decal& d : b->decals)
        d.color.a -= alphaFade;
}

int skidMarksDestroyBike::liveMarks() const {
    const sl::DecalBatch* b = batch_.get();
    return b ? static_cast<int>(b->decals.size()) : 0;
}

glm::vec4 skidMarksDestroyBike::markColor(int i) const { return batch_.get()->decals.at(static_cast<size_t>(i)).color; }

} // namespace game
