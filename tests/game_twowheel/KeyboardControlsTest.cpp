// Keyboard controls of both two-wheeler kinds: what each key and axis writes into the hub, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "game/twowheel/KeyboardMapping.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/keyboardControls.h"
#include "game/twowheel/keyboardControlsBike.h"

namespace {

// Frame counts in these tests rely on this length: 120 frames are two seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Describes one kind to the typed suite: the component under test, the hub type it writes to, and
// whether key Z is expected to do anything.
struct BikeKeys {
    using Controls = game::keyboardControlsBike;
    using Hub = game::MotorBikeControl;
    static constexpr bool hasEspKey = true;
};
struct CycleKeys {
    using Controls = game::keyboardControls;
    using Hub = game::controlHub;
    static constexpr bool hasEspKey = false;
};

// A level with "gameScenario" carrying both hubs, and the keyboard controls of one kind on their own object.
template <class Kind> class KeyboardControls : public ::testing::Test {
protected:
    using Hub = typename Kind::Hub;

    // The hubs go in before the controls because the controls look for their hub while being
    // added, as the log checks in the last test show. Both hubs sit on the same object, so a
    // control that picked the wrong type would be noticed.
    void SetUp() override {
        sl::Scene& scene = runtime.scenes().startEmptyScene("Level1");
        sl::SceneObject& scenario = scene.createObject("gameScenario");
        bikeHub = &scenario.addComponent<game::MotorBikeControl>();
        cycleHub = &scenario.addComponent<game::controlHub>();
        controls = &scene.createObject("Keyboard").addComponent<typename Kind::Controls>();
    }
    // The choice must be made at compile time: with a plain if, both returns would be compiled and
    // one would have the wrong type for Hub&.
    Hub& hub() {
        if constexpr (std::is_same_v<Hub, game::MotorBikeControl>)
            return *bikeHub;
        else
            return *cycleHub;
    }
    sl::Input& input() { return runtime.input(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            runtime.frame(kFrame);
    }
    // Changes only the input state, which stays set until released. The hub shows the effect after
    // the next frame().
    void press(int key) { input().setKey(key, true); }
    void release(int key) { input().setKey(key, false); }

    // Owns the scene and its components; the pointers below only refer into it. Each test gets a
    // new fixture object, so no keys or hub values carry over.
    sl::Runtime runtime;
    game::MotorBikeControl* bikeHub = nullptr;
    game::controlHub* cycleHub = nullptr;
    typename Kind::Controls* controls = nullptr;
};

using Kinds = ::testing::Types<BikeKeys, CycleKeys>;
// Every TYPED_TEST is built and run once per kind. Members need this-> in the bodies because the
// base class depends on the type parameter.
TYPED_TEST_SUITE(KeyboardControls, Kinds);

TYPED_TEST(KeyboardControls, FindsTheHubOfItsKindOnGameScenario) {
    EXPECT_EQ(this->controls->ctrlHub.get(), this->runtime.scenes().find("gameScenario"));
    EXPECT_EQ(this->controls->outsideControls.get(), &this->hub());
}

TYPED_TEST(KeyboardControls, ThrottleBrakeAndSteeringTable) {
    struct Case {
        float vertical;   // analog value of the "Vertical" axis
        float horizontal; // analog value of the "Horizontal" axis
        bool key2;
        float expectedVertical;
    };
    // Positive input is divided and negative input is not: 1 / 1.112 is about 0.899, just below
    // 0.9, while -1 stays -1. The horizontal axis passes through unchanged in every row.
    const Case cases[] = {
        {1.0f, 0.0f, false, 1.0f / 1.112f}, // driving tops out just under the full-throttle threshold
        {0.5f, -0.3f, false, 0.5f / 1.112f},
        {-1.0f, 1.0f, false, -1.0f},        // braking keeps the whole axis value
        {-0.4f, 0.25f, false, -0.4f},
        {0.0f, 0.0f, false, 0.0f},
        {0.0f, 0.0f, true, 1.0f},           // key 2: full throttle ...
        {-1.0f, -1.0f, true, 1.0f},         // ... whatever the axis says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " key2 " << c.key2);
        // The runtime is shared by all rows, so each row sets all three inputs; a key 2 left down
        // would force full throttle in the next one.
        this->input().setAnalog("Vertical", c.vertical);
        this->input().setAnalog("Horizontal", c.horizontal);
        this->input().setKey(sl::key::Alpha2, c.key2);
        this->frame();
        EXPECT_FLOAT_EQ(this->hub().Vertical, c.expectedVertical);
        EXPECT_FLOAT_EQ(this->hub().Horizontal, c.horizontal);
    }
}

TYPED_TEST(KeyboardControls, ArrowKeysNeverReachFullThrottle) {
    this->press(sl::key::UpArrow);
    float highest = 0.0f;
    for (int i = 0; i < 120; ++i) { // two seconds: the smoothed axis has long reached 1
        this->frame();
        // Keeps the peak rather than the last value, so an overshoot while the axis is still
        // rising would fail too.
        highest = std::max(highest, this->hub().Vertical);
    }
    EXPECT_FLOAT_EQ(highest, 1.0f / game::kKeyboardThrottleDivisor);
    EXPECT_LT(highest, 0.9f);
    // The up arrow is still held, so this also shows that key 2 wins over the axis.
    this->press(sl::key::Alpha2);
    this->frame();
    EXPECT_EQ(this->hub().Vertical, 1.0f);
}

// A held key moves its shift by 0.1 per frame within -1 to 1, so three frames give 0.3. The same
// sequence runs for both shifts, with one field pointer per key pair.
TYPED_TEST(KeyboardControls, MassShiftsStepCapCancelAndSnapBack) {
    struct Axis {
        int up, down;
        float TypeParam::Hub::*field;
    };
    const Axis axes[] = {{sl::key::F, sl::key::V, &TypeParam::Hub::VerticalMassShift},
                         {sl::key::E, sl::key::Q, &TypeParam::Hub::HorizontalMassShift}};
    for (const Axis& a : axes) {
        SCOPED_TRACE(testing::Message() << "keys " << char(a.up) << "/" << char(a.down));
        auto value = [&] { return this->hub().*a.field; };
        this->press(a.up);
        this->frame(3);
        EXPECT_NEAR(value(), 0.3f, 1e-6f);
        this->press(a.down); // both held: the steps cancel, frame after frame
        for (int i = 0; i < 10; ++i) {
            this->frame();
            EXPECT_NEAR(value(), 0.3f, 1e-6f);
        }
        this->release(a.up);
        this->release(a.down);
        this->frame(); // both let go: 0 at once, no decay
        EXPECT_EQ(value(), 0.0f);
        this->press(a.up);
        // Uncapped, 15 steps would reach 1.5; the exact comparison shows the value is held at 1.
        this->frame(15);
        EXPECT_EQ(value(), 1.0f);
        this->release(a.up);
        this->press(a.down);
        // Going from 1 to -1 takes 20 steps of 0.1, and the other five push against the lower cap.
        this->frame(25);
        EXPECT_EQ(value(), -1.0f);
        this->release(a.down);
        this->frame();
        EXPECT_EQ(value(), 0.0f);
    }
}

TYPED_TEST(KeyboardControls, HeldButtonsAndTheOneFrameReverseRequest) {
    this->press(sl::key::X);
    this->press(sl::key::R);
    this->press(sl::key::RightShift);
    this->press(sl::key::C);
    this->frame();
    EXPECT_TRUE(this->hub().rearBrakeOn);
    EXPECT_TRUE(this->hub().restartBike);
    EXPECT_TRUE(this->hub().fullRestartBike);
    EXPECT_TRUE(this->hub().reverse); // C went down in this frame
    this->frame();
    EXPECT_TRUE(this->hub().rearBrakeOn);
    EXPECT_TRUE(this->hub().restartBike);
    EXPECT_TRUE(this->hub().fullRestartBike);
    EXPECT_FALSE(this->hub().reverse); // still held, but no longer new
    this->input().releaseAllKeys();
    // This frame lets the controls see C released, so that the next press counts as new.
    this->frame();
    EXPECT_FALSE(this->hub().rearBrakeOn);
    EXPECT_FALSE(this->hub().restartBike);
    EXPECT_FALSE(this->hub().fullRestartBike);
    this->press(sl::key::C);
    this->frame();
    EXPECT_TRUE(this->hub().reverse);
}

TYPED_TEST(KeyboardControls, EveryFrameRewritesAllButEspMode) {
    // Values left behind by buttons or touch are overwritten even when no key is touched.
    auto& h = this->hub();
    // Each value differs from what an idle frame writes, so a field the controls skipped would
    // keep it and fail below.
    h.Vertical = 0.7f;
    h.Horizontal = -0.2f;
    h.VerticalMassShift = 0.5f;
    h.HorizontalMassShift = -0.5f;
    h.ESPMode = true;
    h.rearBrakeOn = h.restartBike = h.fullRestartBike = h.reverse = true;
    this->frame();
    EXPECT_EQ(h.Vertical, 0.0f);
    EXPECT_EQ(h.Horizontal, 0.0f);
    EXPECT_EQ(h.VerticalMassShift, 0.0f);
    EXPECT_EQ(h.HorizontalMassShift, 0.0f);
    EXPECT_FALSE(h.rearBrakeOn || h.restartBike || h.fullRestartBike || h.reverse);
    EXPECT_TRUE(h.ESPMode);
}

TYPED_TEST(KeyboardControls, KeyZTogglesEspOnTheMotorbikeOnly) {
    const bool flips = TypeParam::hasEspKey;
    this->press(sl::key::Z);
    this->frame();
    EXPECT_EQ(this->hub().ESPMode, flips);
    // An odd number of frames matters: if a held key flipped the mode every frame, five more flips
    // would change the result, while an even number would hide it.
    this->frame(5); // held: no further flips
    EXPECT_EQ(this->hub().ESPMode, flips);
    this->release(sl::key::Z);
    this->frame();
    this->press(sl::key::Z);
    this->frame();
    // The second press switches the motorbike's mode back off; on the bicycle it was never on.
    EXPECT_FALSE(this->hub().ESPMode);
}

// Covers both ways the lookup can fail: the object is absent, or it is there without the matching
// hub. The log capture starts first because the messages appear as soon as the controls are added.
TEST(KeyboardControlsWithoutHub, SayWhyAndWriteNothing) {
    sl::LogCapture log;
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Level1");
    auto& keys = scene.createObject("Keyboard").addComponent<game::keyboardControlsBike>();
    EXPECT_TRUE(log.contains("no object \"gameScenario\"", "game"));
    scene.createObject("gameScenario"); // no hub on it
    auto& cycleKeys = scene.createObject("Keyboard2").addComponent<game::keyboardControls>();
    EXPECT_TRUE(log.contains("has no controlHub", "game"));
    // Key 2 would write full throttle if there were a hub, so this frame takes the controls
    // through their update with nothing to write to.
    runtime.input().setKey(sl::key::Alpha2, true);
    runtime.frame(kFrame);
    EXPECT_FALSE(keys.outsideControls);
    EXPECT_FALSE(cycleKeys.outsideControls);
}

} // namespace
