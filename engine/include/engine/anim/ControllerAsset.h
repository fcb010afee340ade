#pragma once
// An animation controller asset (JSON under assets/anim/): what an AnimationController plays.
//
//   { "clips": "models/rider.glb",                      the file whose clips the motions name
//     "parameters": { "lean": 0.0, ... },               float parameters and their start values
//     "triggers": [ "bunnyHop", ... ],                  one-shot flags, consumed by the transition they fire
//     "layers": [                                        layer 0 first; each drawn over the ones before
//       { "name": "Base", "weight": 1.0,                start weight 0 … 1
//         "blending": "override" | "additive",          additive layers add their motion's change from the bind pose
//         "mask": [ "root/Hips/Spine" ],                optional: only these bones and their descendants
//         "ik": true,                                    the IK pass runs for this layer
//         "entry": "Ride",                               the state it starts in
//         "states": [ { "name": "Ride", "speed": 1.0, "loop": true, "motion": <motion> }, ... ],
//         "transitions": [ { "from": "Ride" | "*", "to": "Hop", "fade": 0.1,      cross-fade, seconds
//                            "trigger": "bunnyHop",                               optional
//                            "exitTime": 0.9,                                     optional: normalised time
//                            "when": [ { "parameter": "lean", "above": 0.5 } ] }  optional, "above" or "below"
//                        ] } ] }
//
// A motion is a clip { "clip": "ride_center" }, a 1D blend { "blend1d": "lean", "children": [ { <motion>,
// "at": -1 }, ... ] } or a 2D blend { "blend2d": ["lean", "moveAlong"], "children": [ { <motion>, "at": [x, y] } ] }.
// A state without a motion adds nothing: its layer shows what the layers below it made.
//
// Blend weights. 1D: the two children whose thresholds bracket the parameter share 1 linearly (clamped at the
// ends). 2D: inverse squared distance, wᵢ = 1 / |p − atᵢ|² normalised (a child at the point takes all of it).
//
// Every name is checked at load: a clip missing from the clip file, a state, trigger or parameter not declared is
// a load error naming the file and the field ("anim/rider.json: layers[0].states[1].motion.clip: ...").
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"

namespace sl {

struct Motion {
    enum class Kind { None, Clip, Blend1D, Blend2D };
    Kind kind = Kind::None;
    const AnimationClip* clip = nullptr; // Kind::Clip
    int paramX = -1, paramY = -1;        // blends
    std::vector<Motion> children;
    std::vector<glm::vec2> at;           // thresholds (x only for 1D)
};

struct Condition {
    int parameter = -1;
    bool above = true; // above: value > threshold; below: value < threshold
    float threshold = 0.0f;
};

struct Transition {
    int from = -1; // −1: any state
    int to = 0;
    float fade = 0.1f;    // seconds
    int trigger = -1;
    float exitTime = -1.0f; // normalised time at which it may fire (< 0: any time)
    std::vector<Condition> when;
};

struct AnimState {
    std::string name;
    float speed = 1.0f;
    bool loop = true;
    Motion motion;
};

struct AnimLayer {
    std::string name;
    float weight = 1.0f;
    bool additive = false;
    bool ik = false;
    std::vector<std::string> mask; // bone paths (with their subtrees); empty: every bone
    int entry = 0;
    std::vector<AnimState> states;
    std::vector<Transition> transitions;
};

class ControllerAsset {
public:
    // Reads "anim/NAME.json" from the asset directory; cached by path.
    static Result<std::shared_ptr<const ControllerAsset>> load(const std::string& assetPath);
    static Result<std::shared_ptr<const ControllerAsset>> fromJson(const std::string& jsonText, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }
    const std::vector<std::string>& parameters() const { return parameters_; }
    const std::vector<float>& defaults() const { return defaults_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<AnimLayer>& layers() const { return layers_; }
    // Every clip any motion uses (for binding).
    const std::vector<const AnimationClip*>& clips() const { return clips_; }
    int findParameter(const std::string& name) const;
    int findTrigger(const std::string& name) const;

private:
    friend struct ControllerReader;
    std::string fileName_;
    std::vector<std::shared_ptr<const AnimationClip>> clipFile_; // keeps the clips alive
    std::vector<std::string> parameters_;
    std::vector<float> defaults_;
    std::vector<std::string> triggers_;
    std::vector<AnimLayer> layers_;
    std::vector<const AnimationClip*> clips_;
};

} // namespace sl
