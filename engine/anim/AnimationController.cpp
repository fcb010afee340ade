/*
 * Plays a controller asset on a hierarchy of transforms. AnimationSystem::animate() runs
 * evaluate() on the live controllers of its scene; that binds the asset on first use, advances
 * every layer's state machine, blends the layers over the rest pose, writes the result to the
 * transforms and then runs the IK hooks and solver. Parameters and triggers set between frames
 * steer the transitions and blends, while IK goals have to be set inside the onIkPass hook. The
 * per-bone arrays share one index, fixed by bind(), and state times are normalised: 1 is one pass
 * through the motion.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Ik.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
// Blend children beyond this number are ignored. Weight buffers passed to motionWeights() must
// have room for this many.
constexpr int kMaxBlendChildren = 16;

// Humanoid chains by path from the controller's object: upper, middle; the end is the middle's first child.
struct LimbPath {
    const char* upper;
    const char* middle;
    glm::vec3 bendHint; // the way the joint bends, in the object's frame (x right, y up, z forward)
};
// solveIk() pairs row g with goals_[g], and the setters index goals_ by the IkGoal value, so the
// order here (left leg, right leg, left arm, right arm) must match that enum.
const LimbPath kLimbs[4] = {
    {"root/Hips/lUpperLeg", "root/Hips/lUpperLeg/lLeg", {0.0f, 0.3f, 1.0f}},
    {"root/Hips/rUpperLeg", "root/Hips/rUpperLeg/rLeg", {0.0f, 0.3f, 1.0f}},
    {"root/Hips/Spine/Chest/lShoulder/lArm", "root/Hips/Spine/Chest/lShoulder/lArm/lForearm", {-0.3f, -1.0f, -1.0f}},
    {"root/Hips/Spine/Chest/rShoulder/rArm", "root/Hips/Spine/Chest/rShoulder/rArm/rForearm", {0.3f, -1.0f, -1.0f}},
};
const char* const kHead = "root/Hips/Spine/Chest/Neck/Head";

// Puts x, y, z, w in the order of clip values, the inverse of toQuat(); glm's quaternion
// constructor takes w first. As vectors, rotations can be summed and compared by dot product.
glm::vec4 q4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
} // namespace

// Live controllers of every scene; each scene's system runs its own. A global list (like the renderer's) so a
// controller destroyed with its scene never reaches into the scene's systems.
std::vector<AnimationController*>& AnimationSystem::live() {
    static std::vector<AnimationController*> list;
    return list;
}

AnimationController::~AnimationController() { onDisable(); }

// The index check keeps a second call from listing the controller twice.
void AnimationController::onEnable() {
    auto& list = AnimationSystem::live();
    if (systemIndex_ < 0) {
        systemIndex_ = static_cast<int>(list.size());
        list.push_back(this);
    }
    scene().system<AnimationSystem>(); // the scene evaluates animation from now on
}

// Removes in constant time by moving the last entry into this slot and correcting that entry's
// index. It does nothing when the controller is not listed, so the destructor can call it after an
// earlier disable.
void AnimationController::onDisable() {
    auto& list = AnimationSystem::live();
    const int i = systemIndex_;
    if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)] == this) {
        list[static_cast<size_t>(i)] = list.back();
        list[static_cast<size_t>(i)]->systemIndex_ = i;
        list.pop_back();
    }
    systemIndex_ = -1;
}

void AnimationSystem::animate(float frameSeconds) {
    // Index loop: an IK hook may enable or disable controllers.
    auto& list = live();
    // The size is read again each turn and entries are reached by index, as push_back() during a
    // hook may reallocate the list. Since the list spans scenes, controllers of other scenes are
    // skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->isLive() && &list[i]->scene() == scene_)
            list[i]->evaluate(frameSeconds);
}

// Remembers each message text per controller, so a problem met every frame is logged once.
// Messages with different names in them count as different.
void AnimationController::warnOnce(std::string_view what) const {
    for (const auto& w : warned_)
        if (w == what)
            return;
    warned_.emplace_back(what);
    SL_LOG_WARN("anim", "object '" << object().path() << "', AnimationController: " << what);
}

// Loads the asset named by `controller` and builds the arrays that depend on it. It is cheap to
// call every frame: success and failure are both remembered for the current path, so a broken
// asset is reported once and tried again only after the path changes. Returns false when there is
// nothing to play.
bool AnimationController::bind() {
    if (asset_ && boundAsset_ == controller)
        return true;
    if (failed_ && boundAsset_ == controller)
        return false;
    boundAsset_ = controller;
    asset_.reset();
    // Set before loading, so that the early return below leaves the failure recorded.
    failed_ = true;
    auto loaded = ControllerAsset::load(controller);
    if (!loaded) {
        SL_LOG_ERROR("anim", "object '" << object().path() << "', AnimationController field 'controller': "
                                        << loaded.error());
        return false;
    }
    asset_ = *loaded;
    failed_ = false;
    const ControllerAsset& a = *asset_;

    // The rest pose is whatever the transforms hold at this moment; bones without a channel return
    // to it every frame.
    rest_.clear();
    std::vector<std::string> paths;
    // Gives each path one index, shared by all clips that move it, and records its rest transform
    // on first sight. `paths` and `rest_` grow together, so an index fits both. A path that is not
    // found gives -1.
    auto boneIndex = [&](const std::string& path) -> int {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path)
                return static_cast<int>(i);
        Transform* t = transform().find(path);
        if (!t)
            return -1;
        paths.push_back(path);
        Bone b;
        b.transform = t;
        b.t = t->localPosition();
        b.r = t->localRotation();
        b.s = t->localScale();
        rest_.push_back(b);
        return static_cast<int>(rest_.size()) - 1;
    };
    clips_ = a.clips();
    channelBones_.assign(clips_.size(), {});
    for (size_t c = 0; c < clips_.size(); ++c)
        for (const ClipChannel& ch : clips_[c]->channels) {
            const int b = boneIndex(ch.bone);
            if (b < 0)
                warnOnce("clip '" + clips_[c]->name + "' moves '" + ch.bone + "', which is not below the object");
            // Pushed even when -1, to keep this list parallel to the clip's channels; accumulate()
            // skips those entries.
            channelBones_[c].push_back(b);
        }
    pose_ = rest_;
    scratch_ = rest_;
    accum_.assign(rest_.size(), Accum{});
    // Parameters start at the asset's defaults, so values set under a previous asset are gone.
    params_ = a.defaults();
    triggers_.assign(a.triggers().size(), 0);
    layers_.assign(a.layers().size(), LayerState{});
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimLayer& al = a.layers()[l];
        LayerState& ls = layers_[l];
        // The first layer is the base and starts at full weight whatever the asset says.
        ls.weight = l == 0 ? 1.0f : al.weight;
        ls.state = al.entry;
        ls.mask.assign(rest_.size(), al.mask.empty() ? 1.0f : 0.0f);
        // A mask entry covers the bone itself and everything below it. The '/' test stops matches
        // on part of a name: "root/Hips/Spine" covers "root/Hips/Spine/Chest" but not
        // "root/Hips/Spine2".
        for (const std::string& m : al.mask)
            for (size_t b = 0; b < paths.size(); ++b)
                if (paths[b] == m || (paths[b].size() > m.size() && paths[b].compare(0, m.size(), m) == 0 &&
                                      paths[b][m.size()] == '/'))
                    ls.mask[b] = 1.0f;
    }
    weightScratch_.assign(kMaxBlendChildren, 0.0f);
    // IK chains and the head's forward direction in its own frame, taken in the bind pose.
    for (int g = 0; g < 4; ++g) {
        Limb& limb = limbs_[g];
        limb.upper = transform().find(kLimbs[g].upper);
        limb.middle = transform().find(kLimbs[g].middle);
        // A chain with a missing part keeps a null pointer and is skipped by solveIk(), so
        // skeletons with other names play without limb IK.
        limb.end = limb.middle && limb.middle->childCount() > 0 ? limb.middle->child(0) : nullptr;
        limb.bendHint = kLimbs[g].bendHint;
        goals_[g] = Goal{};
    }
    head_ = transform().find(kHead);
    // Assumes the head faces along the object's z axis in this pose. Stored in the head's own
    // frame, the direction can be turned by any later head rotation.
    if (head_)
        headForward_ = glm::inverse(head_->rotation()) * (transform().rotation() * glm::vec3(0, 0, 1));
    return true;
}

int AnimationController::clipSlot(const AnimationClip* clip) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i] == clip)
            return static_cast<int>(i);
    return -1;
}

// Fills out[0..n) with child weights that add up to 1, where n is the child count capped at
// kMaxBlendChildren. Entries past n are left alone, so callers pass zeroed arrays.
void AnimationController::motionWeights(const Motion& m, float* out) const {
    const size_t n = std::min<size_t>(m.children.size(), kMaxBlendChildren);
    std::fill(out, out + n, 0.0f);
    if (n == 0)
        return;
    // Children must be sorted by at[].x. Below the first or above the last position that child
    // gets all the weight.
    if (m.kind == Motion::Kind::Blend1D) {
        const float x = m.paramX >= 0 ? params_[static_cast<size_t>(m.paramX)] : 0.0f;
        if (x <= m.at[0].x) {
            out[0] = 1.0f;
            return;
        }
        if (x >= m.at[n - 1].x) {
            out[n - 1] = 1.0f;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i)
            if (x <= m.at[i + 1].x) {
                // With children at 0, 2 and 6 and x = 3, the pair is 2 and 6 and u = 1/4, which
                // gives weights 0, 0.75 and 0.25.
                const float span = m.at[i + 1].x - m.at[i].x;
                const float u = span > 0.0f ? (x - m.at[i].x) / span : 1.0f;
                out[i] = 1.0f - u;
                out[i + 1] = u;
                return;
            }
        // Reached only when a value is not a number. The weights stay 0, so this motion adds
        // nothing to the pose.
        return;
    }
    // 2D: inverse squared distance.
    const glm::vec2 p(m.paramX >= 0 ? params_[static_cast<size_t>(m.paramX)] : 0.0f,
                      m.paramY >= 0 ? params_[static_cast<size_t>(m.paramY)] : 0.0f);
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 d = p - m.at[i];
        const float d2 = glm::dot(d, d);
        // Closer than 0.0001 to a child: take it alone rather than divide by almost zero.
        if (d2 < 1e-8f) {
            std::fill(out, out + n, 0.0f);
            out[i] = 1.0f;
            return;
        }
        // From p = (1, 0), children at (0, 0) and (3, 0) have squared distances 1 and 4, so 1 and
        // 0.25 become 0.8 and 0.2 after division by the sum.
        out[i] = 1.0f / d2;
        sum += out[i];
    }
    for (size_t i = 0; i < n; ++i)
        out[i] /= sum;
}

// Seconds for one pass, used by advance() as a divisor, so a missing or zero length becomes 1. A
// blend takes the weighted mean of its children: 1 s at 0.75 and 0.6 s at 0.25 give 0.9 s. All
// children then share one normalised time and stay in step.
float AnimationController::motionLength(const Motion& m) const {
    switch (m.kind) {
    case Motion::Kind::None: return 1.0f;
    case Motion::Kind::Clip: return m.clip->duration > 0.0f ? m.clip->duration : 1.0f;
    default: {
        std::array<float, kMaxBlendChildren> w{};
        motionWeights(m, w.data());
        float len = 0.0f;
        for (size_t i = 0; i < m.children.size() && i < w.size(); ++i)
            if (w[i] > 0.0f)
                len += w[i] * motionLength(m.children[i]);
        return len > 0.0f ? len : 1.0f;
    }
    }
}

// Adds a pose to the running sums that evaluate() later divides by the total weight in a.w.
void AnimationController::addPose(const std::vector<Bone>& pose, float w) {
    for (size_t b = 0; b < pose.size(); ++b) {
        Accum& a = accum_[b];
        glm::vec4 q = q4(pose[b].r);
        // q and -q are the same rotation, but their sum cancels out. Turning each to the side of
        // the rest rotation makes the weighted sum meaningful.
        if (glm::dot(q, q4(rest_[b].r)) < 0.0f)
            q = -q;
        a.t += w * pose[b].t;
        a.r += w * q;
        a.s += w * pose[b].s;
        a.w += w;
    }
}

// Adds a motion to the sums at a normalised time, descending into blends. `below` is what an empty
// motion shows: the pose of the lower layers, or the rest pose for an additive layer, which then
// changes nothing.
void AnimationController::accumulate(const Motion& m, float normTime, float weight, const std::vector<Bone>& below) {
    if (weight <= 0.0f)
        return;
    switch (m.kind) {
    case Motion::Kind::None: addPose(below, weight); return;
    case Motion::Kind::Clip: {
        // The clip must be one of the asset's clips(), as the slot is used as an index without a
        // check.
        const int slot = clipSlot(m.clip);
        // Bones the clip does not move contribute their rest transform. One scratch pose serves
        // nested blends too, because addPose() uses it up before the next child is sampled.
        std::copy(rest_.begin(), rest_.end(), scratch_.begin());
        const float t = normTime * m.clip->duration;
        const auto& bonesOf = channelBones_[static_cast<size_t>(slot)];
        for (size_t c = 0; c < m.clip->channels.size(); ++c) {
            const int b = bonesOf[c];
            if (b < 0)
                continue;
            const ClipChannel& ch = m.clip->channels[c];
            const glm::vec4 v = sampleChannel(ch, t);
            Bone& bone = scratch_[static_cast<size_t>(b)];
            switch (ch.property) {
            case ClipChannel::Property::Translation: bone.t = glm::vec3(v); break;
            case ClipChannel::Property::Rotation: bone.r = toQuat(v); break;
            case ClipChannel::Property::Scale: bone.s = glm::vec3(v); break;
            }
        }
        addPose(scratch_, weight);
        return;
    }
    default: {
        std::array<float, kMaxBlendChildren> w{};
        motionWeights(m, w.data());
        for (size_t i = 0; i < m.children.size() && i < w.size(); ++i)
            accumulate(m.children[i], normTime, weight * w[i], below);
    }
    }
}

// Moves one layer on by dt seconds and takes at most one transition, the first in asset order
// whose tests all pass.
void AnimationController::advance(int li, float dt) {
    const AnimLayer& al = asset_->layers()[static_cast<size_t>(li)];
    LayerState& ls = layers_[static_cast<size_t>(li)];
    const AnimState& st = al.states[static_cast<size_t>(ls.state)];
    // Not wrapped here: after two and a half loops the time is 2.5, so an exit time stays reached
    // once passed. evaluate() wraps it when sampling.
    ls.time += dt * speed * st.speed / motionLength(st.motion);
    if (ls.previous >= 0) {
        const AnimState& ps = al.states[static_cast<size_t>(ls.previous)];
        ls.previousTime += dt * speed * ps.speed / motionLength(ps.motion);
        // Fades run in plain seconds, unaffected by the playback speeds.
        ls.fadeElapsed += dt;
        if (ls.fadeElapsed >= ls.fade)
            ls.previous = -1;
    }
    for (const Transition& tr : al.transitions) {
        if (tr.from >= 0 && tr.from != ls.state)
            continue;
        // A negative `from` means any state. Without this test, such a transition with no trigger
        // would restart its own target every frame.
        if (tr.from < 0 && tr.to == ls.state && tr.trigger < 0)
            continue;
        if (tr.trigger >= 0 && !triggers_[static_cast<size_t>(tr.trigger)])
            continue;
        if (tr.exitTime >= 0.0f && ls.time < tr.exitTime)
            continue;
        bool ok = true;
        for (const Condition& c : tr.when) {
            const float v = params_[static_cast<size_t>(c.parameter)];
            // Both comparisons are strict, so a value equal to the threshold fails, and so does
            // one that is not a number.
            if (c.above ? !(v > c.threshold) : !(v < c.threshold))
                ok = false;
        }
        if (!ok)
            continue;
        // A trigger is used up only by a transition that is taken; otherwise it stays set for
        // later frames. Layers share triggers and advance in order, so a lower layer gets it
        // first.
        if (tr.trigger >= 0)
            triggers_[static_cast<size_t>(tr.trigger)] = 0;
        // With a fade, the old state keeps playing from its current time while it fades out;
        // without one it is dropped at once. A fade already under way is replaced, as only one
        // previous state is kept.
        ls.previous = tr.fade > 0.0f ? ls.state : -1;
        ls.previousTime = ls.time;
        ls.state = tr.to;
        ls.time = 0.0f;
        ls.fade = tr.fade;
        ls.fadeElapsed = 0.0f;
        break;
    }
}

void AnimationController::evaluate(float dt) {
    if (!bind())
        return;
    const ControllerAsset& a = *asset_;
    // All layers advance before any is blended, so the pose is built from this frame's states.
    for (size_t l = 0; l < layers_.size(); ++l)
        advance(static_cast<int>(l), dt);
    std::copy(rest_.begin(), rest_.end(), pose_.begin());
    // Looping states keep the fraction, so 2.3 samples at 0.3 and -0.25 at 0.75; others hold their
    // last key from 1 on.
    auto sampleTime = [](const AnimState& s, float t) { return s.loop ? t - std::floor(t) : std::min(t, 1.0f); };
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimLayer& al = a.layers()[l];
        const LayerState& ls = layers_[l];
        if (ls.weight <= 0.0f)
            continue;
        std::fill(accum_.begin(), accum_.end(), Accum{});
        // pose_ is not changed until this layer's sums are complete, so referring to it here is
        // enough.
        const std::vector<Bone>& below = al.additive ? rest_ : pose_;
        // Share of the current state: 0.1 s into a 0.25 s fade gives 0.4, leaving 0.6 for the
        // previous state.
        const float f = ls.previous >= 0 && ls.fade > 0.0f ? std::min(1.0f, ls.fadeElapsed / ls.fade) : 1.0f;
        if (f < 1.0f) {
            const AnimState& ps = al.states[static_cast<size_t>(ls.previous)];
            accumulate(ps.motion, sampleTime(ps, ls.previousTime), 1.0f - f, below);
        }
        const AnimState& cs = al.states[static_cast<size_t>(ls.state)];
        accumulate(cs.motion, sampleTime(cs, ls.time), f, below);
        for (size_t b = 0; b < pose_.size(); ++b) {
            const Accum& acc = accum_[b];
            const float w = ls.weight * ls.mask[b];
            // Masked bones, and bones that got no weight, keep what the lower layers produced.
            if (acc.w <= 0.0f || w <= 0.0f)
                continue;
            const glm::vec3 t = acc.t / acc.w;
            const glm::vec3 s = acc.s / acc.w;
            // Opposing rotations may sum to nearly zero, which cannot be normalised.
            glm::quat r = glm::length(acc.r) > 1e-9f ? glm::normalize(toQuat(acc.r)) : rest_[b].r;
            Bone& out = pose_[b];
            if (al.additive) {
                // An additive layer applies its difference from the rest pose. For scale that is a
                // ratio: rest 1, sampled 1.2 and w = 0.5 multiply the bone's scale by 1.1.
                const glm::quat delta = glm::inverse(rest_[b].r) * r;
                out.r = glm::normalize(out.r * glm::slerp(glm::quat(1, 0, 0, 0), delta, w));
                out.t += w * (t - rest_[b].t);
                out.s *= glm::mix(glm::vec3(1.0f), s / glm::max(rest_[b].s, glm::vec3(1e-6f)), w);
            } else {
                if (glm::dot(q4(out.r), q4(r)) < 0.0f)
                    r = -r;
                out.r = glm::normalize(glm::slerp(out.r, r, w));
                out.t = glm::mix(out.t, t, w);
                out.s = glm::mix(out.s, s, w);
            }
        }
    }
    // Written before the IK pass, since the hooks and solveIk() read positions and rotations back
    // from the transforms.
    for (const Bone& b : pose_) {
        b.transform->setLocalPosition(b.t);
        b.transform->setLocalRotation(b.r);
        b.transform->setLocalScale(b.s);
    }
    // IK pass.
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!a.layers()[l].ik)
            continue;
        // Weights are cleared before every pass, so a hook has to ask for IK each frame; goal
        // positions and rotations keep their last values. The pass does not depend on the layer's
        // weight.
        for (Goal& g : goals_) {
            g.positionWeight = 0.0f;
            g.rotationWeight = 0.0f;
        }
        lookWeight_ = 0.0f;
        const auto& comps = object().components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i]->isLive() && comps[i]->started())
                comps[i]->onIkPass(static_cast<int>(l));
        // Solved once per IK layer, so a later layer starts from the pose the earlier one left.
        solveIk();
    }
}

void AnimationController::solveIk() {
    // World poses down each chain from one walk up to its parent (bones below keep unit scale in practice;
    // positions go through the full matrices, so a scaled bone still lands right), and local rotations written
    // back from the turned world rotations.
    const glm::quat ownerRot = transform().rotation();
    for (int g = 0; g < 4; ++g) {
        const Goal& goal = goals_[g];
        const Limb& limb = limbs_[g];
        if (!limb.upper || !limb.middle || !limb.end)
            continue;
        const float pw = std::clamp(goal.positionWeight, 0.0f, 1.0f);
        const float rw = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
        if (pw <= 0.0f && rw <= 0.0f)
            continue;
        // A chain at the top of the hierarchy has no parent; its local frame is then the world.
        Transform* parent = limb.upper->parent();
        const glm::mat4 pm = parent ? parent->localToWorld() : glm::mat4(1.0f);
        const glm::quat pq = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
        auto local = [](const Transform* t) {
            return glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                   glm::scale(glm::mat4(1.0f), t->localScale());
        };
        const glm::mat4 um = pm * local(limb.upper);
        const glm::mat4 mm = um * local(limb.middle);
        const glm::mat4 em = mm * local(limb.end);
        const glm::vec3 a(um[3]), b(mm[3]), c(em[3]);
        glm::quat upperW = pq * limb.upper->localRotation();
        glm::quat middleW = upperW * limb.middle->localRotation();
        if (pw > 0.0f) {
            // The weight moves the target, not the joints: at 0.5 the limb reaches for the point
            // halfway between its animated end and the goal.
            const glm::vec3 target = glm::mix(c, goal.position, pw);
            const ik::TwoBoneTurns turns = ik::solveTwoBone(a, b, c, target, ownerRot * limb.bendHint);
            upperW = glm::normalize(turns.root * upperW);
            // The middle joint is carried along by the upper joint's turn first, then gets its own
            // turn.
            middleW = glm::normalize(turns.middle * (turns.root * middleW));
            limb.upper->setLocalRotation(glm::inverse(pq) * upperW);
            // Uses the already turned upperW, as a local rotation is relative to the parent's new
            // world rotation. Both local rotations must be written, or the chain would not end
            // where it was solved.
            limb.middle->setLocalRotation(glm::inverse(upperW) * middleW);
        }
        if (rw > 0.0f) {
            // Built on the middle joint after its turn, so the end's rotation is blended from
            // where the position step left it.
            const glm::quat endW = middleW * limb.end->localRotation();
            limb.end->setLocalRotation(glm::inverse(middleW) * glm::slerp(endW, goal.rotation, rw));
        }
    }
    const float w = lookWeight_ * lookHead_;
    if (head_ && w > 0.0f) {
        const glm::quat hr = head_->rotation();
        // A clamp of 0 passes 180 degrees as the limit, 0.5 passes 90 and 1 passes 0.
        const glm::quat turn = ik::aim(head_->position(), hr * headForward_, lookAt_, 180.0f * (1.0f - lookClamp_), w);
        head_->setRotation(turn * hr);
    }
}

// ---- Parameters and goals ------------------------------------------------------------------------------------

void AnimationController::setFloat(std::string_view name, float value) {
    // Binding here lets a value be set before the first evaluate(); a later bind would overwrite
    // it with the default.
    if (!bind())
        return;
    const int p = asset_->findParameter(std::string(name));
    if (p < 0)
        return warnOnce("no parameter '" + std::string(name) + "'");
    params_[static_cast<size_t>(p)] = value;
}

float AnimationController::getFloat(std::string_view name) const {
    // Getters do not load the asset: until something binds it they return 0, and an unknown name
    // also gives 0 without a warning.
    if (!asset_)
        return 0.0f;
    const int p = asset_->findParameter(std::string(name));
    return p < 0 ? 0.0f : params_[static_cast<size_t>(p)];
}

void AnimationController::setTrigger(std::string_view name) {
    if (!bind())
        return;
    const int t = asset_->findTrigger(std::string(name));
    if (t < 0)
        return warnOnce("no trigger '" + std::string(name) + "'");
    // Stays set until a transition takes it or resetTrigger() clears it.
    triggers_[static_cast<size_t>(t)] = 1;
}

void AnimationController::resetTrigger(std::string_view name) {
    // Nothing to clear before binding, as bind() starts every trigger unset.
    if (!asset_)
        return;
    const int t = asset_->findTrigger(std::string(name));
    if (t >= 0)
        triggers_[static_cast<size_t>(t)] = 0;
}

bool AnimationController::triggerSet(std::string_view name) const {
    if (!asset_)
        return false;
    const int t = asset_->findTrigger(std::string(name));
    return t >= 0 && triggers_[static_cast<size_t>(t)] != 0;
}

int AnimationController::layerCount() const { return static_cast<int>(layers_.size()); }

void AnimationController::setLayerWeight(int layer, float weight) {
    if (!bind())
        return;
    if (layer < 0 || layer >= layerCount())
        return warnOnce("no layer " + std::to_string(layer));
    // Also applies to layer 0. A rebind puts the asset's weights back.
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float AnimationController::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

const std::string& AnimationController::currentState(int layer) const {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    if (!asset_ || layer < 0 || layer >= layerCount())
        return none;
    // During a fade this is already the state being faded to.
    return asset_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].name;
}

// Goals are in world space. Without a weight set in the same IK pass they have no effect.
void AnimationController::setGoalPosition(IkGoal g, const glm::vec3& p) { goals_[static_cast<int>(g)].position = p; }
void AnimationController::setGoalRotation(IkGoal g, const glm::quat& r) { goals_[static_cast<int>(g)].rotation = r; }
void AnimationController::setGoalPositionWeight(IkGoal g, float w) { goals_[static_cast<int>(g)].positionWeight = w; }
void AnimationController::setGoalRotationWeight(IkGoal g, float w) { goals_[static_cast<int>(g)].rotationWeight = w; }
void AnimationController::setLookAtPosition(const glm::vec3& p) { lookAt_ = p; }
// The second and fourth arguments are accepted but not used; only the head is turned, by weight
// times headWeight.
void AnimationController::setLookAtWeight(float weight, float, float headWeight, float, float clampWeight) {
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookHead_ = std::clamp(headWeight, 0.0f, 1.0f);
    lookClamp_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

void registerAnimTypes(TypeRegistry& r) {
    // Makes repeated calls harmless.
    if (r.find("AnimationController"))
        return;
    r.component<AnimationController>("AnimationController")
        .field("controller", &AnimationController::controller, "asset path of a controller file (anim/NAME.json)")
        .field("speed", &AnimationController::speed, "playback speed, 1 = as authored");
}

} // namespace sl
