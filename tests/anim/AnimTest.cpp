// Clips, the controller (blend trees, layers, transitions, errors) and the IK pass on a skeleton built in code.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/Ik.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"

namespace {

using sl::ClipChannel;

// Times (in seconds) and values run in parallel, one value per key. A translation uses x, y and z
// of its value; a rotation uses all four parts.
ClipChannel channel(const std::string& bone, ClipChannel::Property p, std::vector<float> t, std::vector<glm::vec4> v) {
    ClipChannel c;
    c.bone = bone;
    c.property = p;
    c.times = std::move(t);
    c.values = std::move(v);
    return c;
}
// Packs the quaternion as x, y, z, w, the order in which the channels store rotations. For
// example, 90 degrees about y gives (0, 0.707, 0, 0.707).
glm::vec4 q(float degrees, glm::vec3 axis) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), axis);
    return {r.x, r.y, r.z, r.w};
}
// A clip that holds the hips at `x` metres to the right and turns the spine by `spineDeg` about z, for 1 s.
std::shared_ptr<sl::AnimationClip> pose(const std::string& name, float x, float spineDeg) {
    // Both keys of a channel hold the same value, so the pose does not depend on the clip's time,
    // and a change seen by a test comes from blending or transitions alone.
    auto c = std::make_shared<sl::AnimationClip>();
    c->name = name;
    c->channels.push_back(channel("root/Hips", ClipChannel::Property::Translation, {0, 1},
                                  {{x, 1, 0, 0}, {x, 1, 0, 0}}));
    c->channels.push_back(channel("root/Hips/Spine", ClipChannel::Property::Rotation, {0, 1},
                                  {q(spineDeg, {0, 0, 1}), q(spineDeg, {0, 0, 1})}));
    c->finish();
    return c;
}

TEST(Clip, SamplingLerpsSlerpsAndHoldsTheEnds) {
    // The keys lie at 1 s and 3 s, so 2.5 s is three quarters of the way and gives x 1.5 and y 3.
    // Times 0 and 9 lie outside the keys and hold the nearest one.
    const ClipChannel move = channel("b", ClipChannel::Property::Translation, {1, 3}, {{0, 0, 0, 0}, {2, 4, 0, 0}});
    const ClipChannel turn = channel("b", ClipChannel::Property::Rotation, {0, 1}, {q(0, {0, 1, 0}), q(90, {0, 1, 0})});
    // The same keys with step interpolation: at 2.9 s the value is still that of the first key.
    ClipChannel step = move;
    step.interpolation = ClipChannel::Interpolation::Step;
    struct Case {
        const ClipChannel* c;
        float t;
        glm::vec4 want;
    } cases[] = {
        {&move, 0.0f, {0, 0, 0, 0}},  {&move, 2.0f, {1, 2, 0, 0}},    {&move, 2.5f, {1.5f, 3, 0, 0}},
        {&move, 9.0f, {2, 4, 0, 0}},  {&step, 2.9f, {0, 0, 0, 0}},    {&turn, 0.5f, q(45, {0, 1, 0})},
        {&turn, 1.0f, q(90, {0, 1, 0})},
    };
    for (const Case& c : cases) {
        const glm::vec4 got = sl::sampleChannel(*c.c, c.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-5f) << "t = " << c.t << ", component " << i;
    }
    // Slerp takes the shorter arc even when the keys' signs differ.
    ClipChannel flipped = turn;
    // A quaternion and its negative are the same rotation, but the dot product with the first key
    // is now negative. Interpolating without correcting the sign would go the 270 degree way round
    // and give 135 degrees in the middle instead of 45.
    flipped.values[1] = -flipped.values[1];
    const glm::vec4 mid = sl::sampleChannel(flipped, 0.5f);
    EXPECT_NEAR(glm::angle(sl::toQuat(mid)), glm::radians(45.0f), 1e-4f);

    // A time that is not a number (a clip of NaN length) gets the first key; key times that are not numbers
    // stay within the keys (found by the model fuzzer: the search ran past the last one).
    EXPECT_EQ(sl::sampleChannel(move, std::nanf("")), move.values[0]);
    const float nan = std::nanf("");
    const ClipChannel broken = channel("b", ClipChannel::Property::Translation, {0, nan, nan},
                                       {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}});
    // lessThanEqual is false for a NaN, so this rejects a NaN result as well as one outside the
    // keys, whose largest value is 2.
    for (float t : {0.5f, 2.0f, nan})
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(sl::sampleChannel(broken, t)), glm::vec4(2.0f))));
}

// A humanoid skeleton: arms reach along ±x from the shoulders, legs hang down.
const char* kSkeleton = R"({"objects": [
  {"name": "Rider", "components": [{"type": "AnimationController", "fields": {"controller": "CONTROLLER"}}],
   "children": [{"name": "root", "children": [{"name": "Hips", "position": [0, 1, 0], "children": [
     {"name": "Spine", "position": [0, 0.2, 0], "children": [{"name": "Chest", "position": [0, 0.2, 0], "children": [
       {"name": "Neck", "position": [0, 0.2, 0], "children": [{"name": "Head", "position": [0, 0.1, 0]}]},
       {"name": "rShoulder", "position": [0.15, 0.1, 0], "children": [{"name": "rArm", "position": [0.05, 0, 0],
         "children": [{"name": "rForearm", "position": [0.3, 0, 0], "children": [{"name": "rHand", "position": [0.3, 0, 0]}]}]}]},
       {"name": "lShoulder", "position": [-0.15, 0.1, 0], "children": [{"name": "lArm", "position": [-0.05, 0, 0],
         "children": [{"name": "lForearm", "position": [-0.3, 0, 0], "children": [{"name": "lHand", "position": [-0.3, 0, 0]}]}]}]}]}]},
     {"name": "rUpperLeg", "position": [0.1, 0, 0], "children": [{"name": "rLeg", "position": [0, -0.45, 0],
       "children": [{"name": "rFoot", "position": [0, -0.45, 0]}]}]},
     {"name": "lUpperLeg", "position": [-0.1, 0, 0], "children": [{"name": "lLeg", "position": [0, -0.45, 0],
       "children": [{"name": "lFoot", "position": [0, -0.45, 0]}]}]}]}]}]}
]})";

// The tests address the layers by index: 0 is the base, 1 the masked override, 2 the additive
// layer and 3 the IK layer. Layers 1 and 2 start at weight 0, so the base shows alone until a test
// raises them. Reordering the layers breaks the setLayerWeight calls, the layer check in Gripper
// and the paths in the error test.
const char* kController = R"({
  "clips": "test/poses",
  "parameters": {"lean": 0, "moveAlong": 0},
  "triggers": ["hop"],
  "layers": [
    {"name": "Base", "entry": "Ride", "states": [
       {"name": "Ride", "motion": {"blend1d": "lean", "children": [
          {"clip": "left", "at": -1}, {"clip": "centre", "at": 0}, {"clip": "right", "at": 1}]}},
       {"name": "Hop", "loop": false, "motion": {"clip": "hop"}}],
     "transitions": [{"from": "*", "to": "Hop", "trigger": "hop", "fade": 0.2},
                     {"from": "Hop", "to": "Ride", "exitTime": 1.0, "fade": 0.0}]},
    {"name": "Spine", "weight": 0, "mask": ["root/Hips/Spine"], "entry": "Bend",
     "states": [{"name": "Bend", "motion": {"clip": "bend"}}]},
    {"name": "Extra", "weight": 0, "blending": "additive", "entry": "Bend",
     "states": [{"name": "Bend", "motion": {"clip": "bend"}}]},
    {"name": "Grip", "ik": true, "entry": "None", "states": [{"name": "None"}]}
  ]})";

// Sets the right hand's goal from inside the IK callback and counts the calls. A test changes
// target and weight between evaluations, and the next pass picks them up.
class Gripper : public sl::Component {
public:
    glm::vec3 target{0.0f};
    float weight = 1.0f;
    int passes = 0;
    void onIkPass(int layer) override {
        ++passes;
        auto* c = object().findComponent<sl::AnimationController>();
        c->setGoalPosition(sl::IkGoal::RightHand, target);
        c->setGoalPositionWeight(sl::IkGoal::RightHand, weight);
        // Layer 3 is the one marked "ik" in kController; a pass for another layer fails the test.
        EXPECT_EQ(layer, 3);
    }
};

// Gives each test a fresh runtime, a temporary asset directory and a small library of constant
// poses. load() then writes a controller file and builds the rider through the ordinary scene
// loading, so file reading and binding are exercised along with the animation itself.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl::registerAnimTypes(sl::TypeRegistry::global());
        // The registry is global and outlives the fixture, so from the second test of a process on
        // the type is already there.
        if (!sl::TypeRegistry::global().find("Gripper"))
            sl::TypeRegistry::global().component<Gripper>("Gripper");
        // The base poses differ in the hips' x (-1, 0 and 1) and the bend differs in the spine (90
        // degrees). Hips x therefore tells how the base layer is mixed, and the spine angle how
        // much of the upper layers is applied.
        sl::ClipLibrary::add("test/poses", {pose("left", -1, 0), pose("centre", 0, 0), pose("right", 1, 0),
                                            pose("hop", 0, 0), pose("bend", 0, 90)});
        // The process id keeps test processes that run at the same time from sharing, or deleting,
        // one another's directory.
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / ("anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "anim");
        sl::setAssetDirectory(dir_.string());
        sl::installDataServices(runtime_);
    }
    void TearDown() override {
        // The asset directory is process-wide, so it is reset before the folder it names is
        // removed.
        sl::setAssetDirectory({});
        std::filesystem::remove_all(dir_);
    }
    // Loads the skeleton with a controller file of its own (the asset cache is keyed by path).
    sl::AnimationController* load(const std::string& controllerJson) {
        // Static, so the file names stay distinct across all tests of the process even though each
        // test has its own fixture.
        static int n = 0;
        const std::string file = "anim/test" + std::to_string(n++) + ".json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene load reads it.
        std::ofstream(dir_ / file) << controllerJson;
        std::string scene = kSkeleton;
        // 10 is the length of the placeholder word CONTROLLER.
        scene.replace(scene.find("CONTROLLER"), 10, file);
        // The loader captures the text by value, so it stays usable after this function has
        // returned.
        runtime_.scenes().addScene({file, "", [scene](sl::Scene& s) {
                                        return sl::loadSceneJson(s, sl::Json::parse(scene), "S.json");
                                    }});
        EXPECT_TRUE(runtime_.scenes().loadSceneNow(file).ok());
        rider_ = runtime_.scenes().find("Rider");
        auto* c = rider_->findComponent<sl::AnimationController>();
        // Bound here explicitly, because most tests call evaluate directly without running a frame
        // first.
        EXPECT_TRUE(c->bind());
        return c;
    }
    sl::Transform& bone(const char* path) { return *rider_->transform().find(path); }
    // Gives the size of the turn without its axis, so it cannot tell a bend to one side from a
    // bend to the other.
    float spineDegrees() { return glm::degrees(glm::angle(bone("root/Hips/Spine").localRotation())); }
    std::filesystem::path dir_;
    sl::Runtime runtime_;
    sl::SceneObject* rider_ = nullptr;
};

// Each case breaks one reference in a controller that is otherwise valid, and expects the error to
// give the file name followed by the JSON path of the broken field.
TEST_F(ControllerTest, AssetErrorsNameTheFileAndTheField) {
    struct Case {
        std::string from, to, where;
    } cases[] = {
        {R"("clip": "left")", R"("clip": "nope")", "layers[0].states[0].motion.children[0].clip"},
        {R"("blend1d": "lean")", R"("blend1d": "tilt")", "layers[0].states[0].motion.blend1d"},
        {R"("to": "Hop")", R"("to": "Jump")", "layers[0].transitions[0].to"},
        {R"("trigger": "hop")", R"("trigger": "flip")", "layers[0].transitions[0].trigger"},
        {R"("entry": "Bend")", R"("entry": "Twist")", "layers[1].entry"},
        {R"("test/poses")", R"("test/none")", "clips"},
    };
    for (const Case& c : cases) {
        std::string text = kController;
        // Replaces the first match only. "entry": "Bend" occurs in layers 1 and 2, which is why
        // that case expects layers[1].
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto r = sl::ControllerAsset::fromJson(text, "anim/test.json");
        // ASSERT stops the test here, so error() is not read from a result that succeeded.
        ASSERT_FALSE(r.ok()) << c.to;
        EXPECT_NE(r.error().find("anim/test.json: " + c.where), std::string::npos) << r.error();
    }
    // The unchanged controller has to parse, otherwise the cases above could be failing for some
    // other reason.
    EXPECT_TRUE(sl::ControllerAsset::fromJson(kController, "anim/test.json").ok());
}

// The children sit at -1, 0 and 1 and hold the hips at the same x, so hips x reads back the blend
// directly: lean 0.25 mixes 0.75 of centre with 0.25 of right. The values 3 and -3 check that the
// parameter is held at the outermost child.
TEST_F(ControllerTest, BlendTreeWeightsFollowTheParameter) {
    auto* c = load(kController);
    struct Case {
        float lean, hipsX;
    } cases[] = {{-1, -1}, {-0.5f, -0.5f}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}, {-3, -1}};
    for (const Case& k : cases) {
        c->setFloat("lean", k.lean);
        c->evaluate(0.02f);
        EXPECT_NEAR(bone("root/Hips").localPosition().x, k.hipsX, 1e-5f) << "lean " << k.lean;
    }
}

TEST_F(ControllerTest, LayersOverrideWithinTheirMaskOrAddByWeight) {
    auto* c = load(kController);
    c->setFloat("lean", 1);
    struct Case {
        float maskedWeight, additiveWeight, spine;
    } cases[] = {{0, 0, 0}, {1, 0, 90}, {0.5f, 0, 45}, {0, 0.5f, 45}, {0.5f, 1, 135}};
    // The masked layer blends towards its pose, so weight 0.5 takes the spine from 0 to 45
    // degrees. The additive layer then adds its share on top: the last case is 45 + 90 = 135.
    for (const Case& k : cases) {
        c->setLayerWeight(1, k.maskedWeight);
        c->setLayerWeight(2, k.additiveWeight);
        c->evaluate(0.02f);
        EXPECT_NEAR(spineDegrees(), k.spine, 0.01f) << k.maskedWeight << " / " << k.additiveWeight;
        // The bend clip holds the hips at x 0, so an override that ignored the mask would pull
        // this below 1. The additive layer has no mask, but its hips key equals the skeleton's
        // rest position.
        EXPECT_NEAR(bone("root/Hips").localPosition().x, 1.0f, 1e-5f) << "the mask keeps the hips out";
    }
}

TEST_F(ControllerTest, TriggerCrossFadesAndExitTimeReturns) {
    auto* c = load(kController);
    c->setFloat("lean", 1);
    c->evaluate(0.1f);
    c->setTrigger("hop");
    const float xs[] = {1.0f, 0.5f, 0.0f}; // the fade of 0.2 s: none, half, all of the hop's pose
    // The state's name changes in the evaluation that takes the transition, while the pose is
    // still fully the old one. The fade moves on from the next evaluation, by 0.1 of its 0.2 s
    // each time.
    for (float x : xs) {
        c->evaluate(0.1f);
        EXPECT_EQ(c->currentState(0), "Hop");
        EXPECT_NEAR(bone("root/Hips").localPosition().x, x, 1e-4f);
    }
    EXPECT_FALSE(c->triggerSet("hop")); // consumed
    // The first of the three evaluations above only entered the state, so the hop stands at 0.2 s
    // here, and seven more steps bring it to 0.9 s.
    for (int i = 0; i < 7; ++i)
        c->evaluate(0.1f);
    EXPECT_EQ(c->currentState(0), "Hop"); // 0.9 s in
    // The step of 0.15 s leads to 1.05 s, clear of the rounding that a sum of exactly 1.0 could
    // suffer.
    c->evaluate(0.15f);                   // past one second: its exit time
    EXPECT_EQ(c->currentState(0), "Ride");
    c->speed = 0.0f; // playback stopped: the hop trigger fires but time stands
    c->setTrigger("hop");
    c->evaluate(0.1f);
    EXPECT_EQ(c->currentState(0), "Hop");
}

TEST_F(ControllerTest, TwoBoneIkReachesReachableGoalsAndStretchesWithoutFlipping) {
    auto* c = load(kController);
    auto& grip = rider_->addComponent<Gripper>();
    runtime_.frame(0.02f); // starts the gripper
    // The rest offsets add up to (0.2, 1.5, 0). Both arm bones are 0.3 m long, so the reach is 0.6
    // m, and the goals in the list below are about 0.36 to 0.47 m away.
    const glm::vec3 shoulder = bone("root/Hips/Spine/Chest/rShoulder/rArm").position();
    // Lambdas, because the positions have to be read anew after each evaluation.
    auto hand = [&] { return bone("root/Hips/Spine/Chest/rShoulder/rArm/rForearm/rHand").position(); };
    auto elbow = [&] { return bone("root/Hips/Spine/Chest/rShoulder/rArm/rForearm").position(); };
    const glm::vec3 reachable[] = {{0.5f, 1.2f, 0.2f}, {0.3f, 1.3f, 0.3f}, {0.55f, 1.5f, 0.1f}, {0.2f, 1.2f, 0.35f}};
    for (const glm::vec3& t : reachable) {
        grip.target = t;
        c->evaluate(0.02f);
        EXPECT_LT(glm::distance(hand(), t), 1e-4f);
        EXPECT_NEAR(glm::distance(elbow(), shoulder), 0.3f, 1e-4f); // bones keep their lengths
        // Measures from the middle of the line between shoulder and hand to the elbow; a negative
        // y part means that the elbow hangs below that line.
        EXPECT_LT(glm::dot(elbow() - 0.5f * (shoulder + hand()), glm::vec3(0, 1, 0)), 0.0f) << "the elbow stays low";
    }
    // Out of reach: the arm points straight at it, 0.6 m long.
    grip.target = {2.0f, 1.5f, 0.0f};
    // The goal is 1.8 m from the shoulder and level with it, so the straight arm has to lie along
    // +x. The dot product of 0.9999 allows less than one degree of error.
    c->evaluate(0.02f);
    EXPECT_NEAR(glm::distance(hand(), shoulder), 0.6f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(hand() - shoulder), glm::vec3(1, 0, 0)), 0.9999f);
    // Half weight: halfway between the animated hand and the goal.
    grip.target = {0.5f, 1.2f, 0.2f};
    grip.weight = 0.5f;
    // The hand at rest is at (0.8, 1.5, 0), so halfway to the goal is (0.65, 1.35, 0.1).
    c->evaluate(0.02f);
    EXPECT_LT(glm::distance(hand(), glm::mix(glm::vec3(0.8f, 1.5f, 0.0f), grip.target, 0.5f)), 1e-4f);
    // The layer check sits inside the callback and would pass unnoticed if the callback never ran.
    EXPECT_GT(grip.passes, 0);
}

// A pose whose elbow points up (against the hint "down") is solved with the elbow down; one that bends the hint's
// way keeps its own bend.
TEST(Ik, TwoBoneBendsTheHintsWayWhenThePoseBendsAgainstIt) {
    const glm::vec3 a{0, 0, 0}, target{0.4f, 0, 0}, hint{0, -1, 0};
    // A side of -1 expects the elbow below the line to the target. A side of 0 marks the pose that
    // bends along z, at right angles to the hint, which has to keep its own direction.
    struct Case { glm::vec3 elbow; float side; } cases[] = {{{0.2f, 0.2f, 0}, -1.0f}, {{0.2f, -0.2f, 0.1f}, -1.0f},
                                                         {{0.2f, 0.0f, -0.3f}, 0.0f}};
    for (const Case& k : cases) {
        // The elbow of a case gives directions only. The next line rescales the upper bone to 0.3,
        // so (0.2, 0.2, 0) becomes about (0.212, 0.212, 0), and moves the hand along, leaving both
        // bones exactly 0.3 long.
        const glm::vec3 b = k.elbow, c = b + glm::normalize(glm::vec3(0.4f, 0, 0) - b) * 0.3f;
        const glm::vec3 bRest = a + glm::normalize(b - a) * 0.3f, cRest = bRest + (c - b);
        const sl::ik::TwoBoneTurns t = sl::ik::solveTwoBone(a, bRest, cRest, target, hint);
        const glm::vec3 elbow = a + t.root * (bRest - a);
        // The root turn carries the whole arm and the middle turn then acts on the lower bone
        // already turned by it, so the order of the two factors matters.
        const glm::vec3 hand = elbow + t.middle * (t.root * (cRest - bRest));
        EXPECT_LT(glm::distance(hand, target), 1e-4f);
        // With bones of 0.3 and a target 0.4 away, the elbow stands about 0.224 off the line. The
        // threshold of 0.1 leaves room for a bend that is not purely vertical, as in the second
        // case.
        if (k.side < 0.0f)
            EXPECT_LT(elbow.y, -0.1f) << "the elbow bends down, as the hint says";
        else
            EXPECT_LT(elbow.z, -0.1f) << "a pose bending sideways keeps its bend";
    }
}

TEST(Ik, AimTurnsTowardsTheTargetWithinItsLimit) {
    // The target lies along +x and the forward axis is +z, so the full turn is 90 degrees and the
    // limit of 180 does not cut it.
    const glm::quat full = sl::ik::aim({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 180.0f, 1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(full)), 90.0f, 1e-3f);
    const glm::quat limited = sl::ik::aim({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 30.0f, 1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(limited)), 30.0f, 1e-3f);
    // The weight scales the turn: half of 90 is 45.
    const glm::quat half = sl::ik::aim({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 180.0f, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
}

} // namespace
