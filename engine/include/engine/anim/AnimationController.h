#pragma once
// Plays a controller asset (ControllerAsset.h) on the bones under its object, once a frame at step 6 of the
// frame order (after every onAfterFrame, before drawing):
//   1. each layer advances its state's normalised time by frame time × playback speed × state speed / motion
//      length, takes the first transition whose conditions hold (a trigger it names is consumed) and cross-fades
//      over the transition's fade;
//   2. the layers are sampled and drawn over one another from the bind pose up: an override layer moves each bone
//      of its mask towards its own pose by its weight (lerp / slerp), an additive layer adds its motion's change
//      from the bind pose scaled by its weight;
//   3. the pose is written into the bones' local transforms;
//   4. for every layer with IK on: the IK goals are cleared, every live component on the object gets
//      onIkPass(layer) to set them, and the goals are solved on the posed skeleton (two-bone IK for hands and
//      feet with position and rotation weights, then the head turned towards the look-at position).
// Bones are the scene objects below the object named by the clips' paths ("root/Hips/Spine/Chest"), so other
// components can read and set their local rotations like any object's. Nothing is allocated after the first
// evaluation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ControllerAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace sl {

enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class AnimationController : public Component {
public:
    std::string controller; // asset path ("anim/rider_bike.json")
    float speed = 1.0f;     // overall playback speed (0 stands still; the IK pass still runs)

    ~AnimationController() override;
    void onEnable() override;
    void onDisable() override;

    // Parameters and triggers by name; unknown names are ignored (logged once each).
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool triggerSet(std::string_view name) const;
    int layerCount() const;
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;
    // Name of the layer's current state ("" before the first evaluation or without an asset).
    const std::string& currentState(int layer) const;

    // IK goals, for onIkPass: world position and rotation of a hand or foot and their weights 0 … 1.
    void setGoalPosition(IkGoal goal, const glm::vec3& worldPosition);
    void setGoalRotation(IkGoal goal, const glm::quat& worldRotation);
    void setGoalPositionWeight(IkGoal goal, float weight);
    void setGoalRotationWeight(IkGoal goal, float weight);
    // Look-at: the head turns towards the position by weight × headWeight, at most (1 − clampWeight) × 180°.
    // Body and eyes weights are accepted for completeness; the skeleton has no eyes and the body stays as posed.
    void setLookAtPosition(const glm::vec3& worldPosition);
    void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);

    // One evaluation (the animation system calls it; tests may too).
    void evaluate(float frameSeconds);
    // The asset (null until bound or when it failed to load).
    const ControllerAsset* asset() const { return asset_.get(); }
    // Binds now (normally done at the first evaluation); false when the asset does not load.
    bool bind();

    int systemIndex_ = -1;

private:
    struct Bone {
        Transform* transform = nullptr;
        glm::vec3 t{0.0f};
        glm::quat r{1, 0, 0, 0};
        glm::vec3 s{1.0f};
    };
    struct Accum {
        glm::vec3 t{0.0f};
        glm::vec4 r{0.0f};
        glm::vec3 s{0.0f};
        float w = 0.0f;
    };
    struct LayerState {
        float weight = 1.0f;
        int state = 0, previous = -1;
        float time = 0.0f, previousTime = 0.0f; // normalised
        float fade = 0.0f, fadeElapsed = 0.0f;  // seconds
        std::vector<float> mask;                // per bone 0 or 1
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0.0f, rotationWeight = 0.0f;
    };
    struct Limb {
        Transform *upper = nullptr, *middle = nullptr, *end = nullptr;
        glm::vec3 bendHint{0.0f}; // in the object's frame
    };

    int clipSlot(const AnimationClip* clip) const;
    float motionLength(const Motion& m) const;
    void motionWeights(const Motion& m, float* out) const;
    void accumulate(const Motion& m, float normTime, float weight, const std::vector<Bone>& below);
    void addPose(const std::vector<Bone>& pose, float weight);
    void advance(int layerIndex, float dt);
    void solveIk();
    void warnOnce(std::string_view what) const;

    std::shared_ptr<const ControllerAsset> asset_;
    std::string boundAsset_;
    bool failed_ = false;
    std::vector<Bone> rest_, pose_, scratch_;
    std::vector<Accum> accum_;
    std::vector<const AnimationClip*> clips_;
    std::vector<std::vector<int>> channelBones_; // per clip slot, per channel: bone index or −1
    std::vector<float> params_;
    std::vector<char> triggers_;
    std::vector<LayerState> layers_;
    mutable std::vector<float> weightScratch_;
    Goal goals_[4];
    Limb limbs_[4];
    Transform* head_ = nullptr;
    glm::vec3 headForward_{0, 0, 1}; // in the head bone's frame
    glm::vec3 lookAt_{0.0f};
    float lookWeight_ = 0.0f, lookHead_ = 1.0f, lookClamp_ = 0.5f;
    mutable std::vector<std::string> warned_;
};

// Runs the live controllers of a scene at the animation step.
class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(&scene) {}
    void animate(float frameSeconds) override;
    static std::vector<AnimationController*>& live();

private:
    Scene* scene_;
};

class TypeRegistry;
void registerAnimTypes(TypeRegistry& registry);

} // namespace sl
