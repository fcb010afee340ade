// The frame: physics steps owed by scaled time, the order of the phases, delayed calls and routines,
// scene loads at the end of the frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "Recorder.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"

namespace {

using sltest::Journal;
using sltest::Recorder;

struct StepCase {
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FollowScaledTime) {
    const StepCase c = GetParam();
    sl::Runtime runtime;
    runtime.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i)
        runtime.frame(c.frameSeconds);
    EXPECT_EQ(runtime.time().physicsStepCount, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Frames, PhysicsSteps,
                         ::testing::Values(StepCase{1.0f / 60.0f, 1.0f, 60, 50}, // 60 fps: 50 steps a second
                                           StepCase{0.02f, 1.0f, 10, 10},        // one step a frame
                                           StepCase{0.05f, 1.0f, 4, 10},         // 2.5 a frame: remainder carries
                                           StepCase{0.1f, 0.5f, 10, 25},         // half speed
                                           StepCase{1.0f / 60.0f, 0.0f, 60, 0},  // paused: no steps
                                           StepCase{1.0f, 1.0f, 2, 25}));        // a long frame counts as 0.25 s

// Every phase writes its name; the frame order is fixed.
class PhaseProbe : public sl::Component {
public:
    Journal* j = nullptr;
    void onPhysicsStep() override { j->add("step"); }
    void onFrame() override { j->add("frame"); }
    void onAfterFrame() override { j->add("after"); }
    void onDraw() override { j->add("draw"); }
    void Ping() { j->add("call"); }
    void onStart() override {
        invoke("Ping", 0.0f);
        startRoutine(routine());
    }
    sl::Routine routine() {
        j->add("routine-begin");
        co_await sl::next_frame();
        j->add("routine");
    }
};

class KeyProbe : public sl::Component {
public:
    Journal* j = nullptr;
    void onPhysicsStep() override {
        if (runtime().input().keyDown(sl::key::Space))
            j->add("step-sees-key");
    }
};

void registerProbes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    sl::TypeRegistry::global().component<PhaseProbe>("PhaseProbe").method("Ping", &PhaseProbe::Ping);
    sl::TypeRegistry::global().component<Recorder>("Recorder");
}

TEST(Frame, PhasesRunInTheFixedOrder) {
    registerProbes();
    Journal j;
    sl::Runtime runtime;
    sl::installDataServices(runtime);
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");
    scene.createObject("p").addComponent<PhaseProbe>().j = &j;
    auto& kp = scene.createObject("k").addComponent<KeyProbe>();
    kp.j = &j;
    sl::ScriptedInput script;
    script.at(0, [](sl::Input& in) { in.setKey(sl::key::Space, true); });
    runtime.input().setSource(&script);

    runtime.frame(0.02f);
    // Start runs before the first step; the zero-delay call and the routine resume in phase 3.
    const std::vector<std::string> expected{"routine-begin", "step", "step-sees-key", "call",
                                            "frame",         "after", "draw"};
    EXPECT_EQ(j.lines, expected);
    j.lines.clear();
    runtime.frame(0.02f); // the key is still held: it went down in the first frame only
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step", "routine", "frame", "after", "draw"}));
}

class Delayed : public sl::Component {
public:
    int fired = 0;
    double firedAt = -1;
    int routineSteps = 0;
    void Fire() {
        ++fired;
        firedAt = runtime().time().gameTime;
    }
    sl::Routine countdown() {
        for (int i = 0; i < 3; ++i) {
            co_await sl::wait_for(1.0f);
            ++routineSteps;
        }
    }
    int realSteps = 0;
    sl::Routine realCountdown() {
        for (int i = 0; i < 2; ++i) {
            co_await sl::wait_for_real(1.0f);
            ++realSteps;
        }
    }
};

TEST(Frame, DelayedCallsAndRoutinesRunOnScaledTimeAndDieWithTheirObject) {
    static bool reg = [] {
        sl::TypeRegistry::global().component<Delayed>("Delayed").method("Fire", &Delayed::Fire);
        return true;
    }();
    (void)reg;
    sl::Runtime runtime;
    sl::installDataServices(runtime);
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");
    auto& obj = scene.createObject("d");
    Delayed& d = obj.addComponent<Delayed>();
    d.invoke("Fire", 1.0f);
    d.startRoutine(d.countdown());
    d.startRoutine(d.realCountdown());
    EXPECT_TRUE(d.isInvoking("Fire"));

    runtime.time().timeScale = 0.0f; // paused: nothing on game time moves; real-time waits run on
    for (int i = 0; i < 9; ++i)
        runtime.frame(0.1f);
    EXPECT_EQ(d.realSteps, 0);
    runtime.frame(0.11f);
    EXPECT_EQ(d.realSteps, 1) << "one second of real time while paused";
    for (int i = 0; i < 90; ++i)
        runtime.frame(0.1f);
    EXPECT_EQ(d.realSteps, 2);
    EXPECT_EQ(d.fired, 0);
    EXPECT_EQ(d.routineSteps, 0);

    runtime.time().timeScale = 0.5f; // 1 s of game time takes 2 s
    for (int i = 0; i < 19; ++i)
        runtime.frame(0.1f);
    EXPECT_EQ(d.fired, 0);
    runtime.frame(0.1f);
    EXPECT_EQ(d.fired, 1);
    EXPECT_EQ(d.routineSteps, 1);
    EXPECT_FALSE(d.isInvoking("Fire"));

    d.invoke("Fire", 0.5f);
    scene.destroy(obj); // drops the pending call and the routine
    for (int i = 0; i < 100; ++i)
        runtime.frame(0.1f);
    SUCCEED();

    // A routine and a call pending in a scene that unloads are dropped with it.
    auto& again = runtime.scenes().startEmptyScene("Again").createObject("d2").addComponent<Delayed>();
    again.invoke("Fire", 0.1f);
    again.startRoutine(again.countdown());
    runtime.scenes().startEmptyScene("Third");
    for (int i = 0; i < 30; ++i)
        runtime.frame(0.1f);
    SUCCEED(); // nothing ran on freed memory (the sanitizer build checks this)
}

// Asks for an immediate load from inside a frame: it must wait for the frame's end.
class ImpatientLoader : public sl::Component {
public:
    bool asked = false;
    void onFrame() override {
        if (asked)
            return;
        asked = true;
        EXPECT_TRUE(runtime().scenes().loadSceneNow("Next").ok());
        EXPECT_EQ(runtime().scenes().activeSceneName(), "First"); // still running this scene's hooks
    }
};

// Asks for a scene load in its frame hook and keeps working after the request.
class Loader : public sl::Component {
public:
    Journal* j = nullptr;
    void onFrame() override {
        runtime().scenes().loadScene("Next");
        runtime().store().setInt("AfterRequest", 7);
        j->add("after-request:" + runtime().scenes().activeSceneName());
    }
};

TEST(Frame, SceneLoadHappensAtTheEndOfTheFrame) {
    Journal j; // outlives the runtime: hooks write to it while the scenes unload
    sl::Runtime runtime;
    runtime.scenes().addScene({"First", "", [&](sl::Scene& s) -> sl::Result<void> {
                                   s.createObject("l").addComponent<Loader>().j = &j;
                                   s.createObject("late").addComponent<Recorder>(&j);
                                   return {};
                               }});
    runtime.scenes().addScene({"Next", "", [&](sl::Scene& s) -> sl::Result<void> {
                                   s.createObject("n").addComponent<Recorder>(&j, false);
                                   return {};
                               }});
    ASSERT_TRUE(runtime.scenes().loadSceneNow("First").ok());
    EXPECT_EQ(runtime.scenes().activeSceneIndex(), 0);
    j.lines.clear();
    runtime.frame(0.0f);
    EXPECT_EQ(runtime.store().getInt("AfterRequest"), 7);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Next");
    EXPECT_EQ(runtime.scenes().activeSceneIndex(), 1);
    const std::vector<std::string> expected{"after-request:First", "late.frame", "late.after", "late.disable",
                                            "late.destroy",        "n.create",   "n.enable",   "n.start"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Frame, AnImmediateLoadDuringAFrameWaitsForItsEnd) {
    sl::Runtime runtime;
    runtime.scenes().addScene({"First", "", [](sl::Scene& s) -> sl::Result<void> {
                                   s.createObject("l").addComponent<ImpatientLoader>();
                                   s.createObject("after").addComponent<Recorder>();
                                   return {};
                               }});
    runtime.scenes().addScene({"Next", "", [](sl::Scene&) -> sl::Result<void> { return {}; }});
    ASSERT_TRUE(runtime.scenes().loadSceneNow("First").ok());
    sl::LogCapture log;
    runtime.frame(0.02f);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "Next");
    EXPECT_TRUE(log.contains("loads at the frame's end", "scene"));
}

TEST(Frame, ObjectsKeptAcrossLoadsSurviveAndAFailedLoadKeepsTheScene) {
    sl::Runtime runtime;
    runtime.scenes().addScene({"A", "", [](sl::Scene& s) -> sl::Result<void> {
                                   s.createObject("keeper");
                                   s.createObject("local");
                                   return {};
                               }});
    runtime.scenes().addScene({"Broken", "", [](sl::Scene& s) -> sl::Result<void> {
                                   s.createObject("half-built");
                                   return sl::makeError("Broken.json: object 'x': field 'y': expected a number");
                               }});
    ASSERT_TRUE(runtime.scenes().loadSceneNow("A").ok());
    runtime.scenes().keepAcrossLoads(*runtime.scenes().find("keeper"));
    runtime.scenes().loadScene(0);
    runtime.frame(0.0f);
    EXPECT_NE(runtime.scenes().find("keeper"), nullptr);
    EXPECT_NE(runtime.scenes().find("local"), nullptr); // the reload made a new one

    sl::LogCapture log;
    runtime.scenes().loadScene("Broken");
    runtime.frame(0.0f);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "A");
    EXPECT_EQ(runtime.scenes().find("half-built"), nullptr);
    EXPECT_TRUE(log.contains("failed to load and was not started", "scene"));
    runtime.scenes().loadScene("Nowhere");
    EXPECT_TRUE(log.contains("not in the build list", "scene"));
}

} // namespace

namespace {

// Hooks by counting: each kind overrides one hook only.
struct Counts {
    std::vector<std::string> calls;
};
class Stepper : public sl::Component {
public:
    Counts* log = nullptr;
    std::string tag;
    void onPhysicsStep() override { log->calls.push_back(tag + ".step"); }
};
class Framer : public sl::Component {
public:
    Counts* log = nullptr;
    std::string tag;
    void onFrame() override { log->calls.push_back(tag + ".frame"); }
    void onDraw() override { log->calls.push_back(tag + ".draw"); }
};
class Quiet : public sl::Component {}; // no hooks of its own

TEST(Frame, ComponentsWithoutAHookAreSkippedAndTheOthersKeepTheirOrder) {
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("hooks");
    Counts log;
    auto add = [&](auto& c, const char* tag) {
        c.log = &log;
        c.tag = tag;
    };
    for (int i = 0; i < 50; ++i)
        scene.createObject("quiet").addComponent<Quiet>();
    add(scene.createObject("a").addComponent<Framer>(), "a");
    add(scene.createObject("b").addComponent<Stepper>(), "b");
    sl::SceneObject& c = scene.createObject("c");
    add(c.addComponent<Framer>(), "c");
    for (int f = 0; f < 3; ++f) {
        log.calls.clear();
        runtime.frame(0.02f); // one physics step a frame
        EXPECT_EQ(log.calls, (std::vector<std::string>{"b.step", "a.frame", "c.frame", "a.draw", "c.draw"}))
            << "frame " << f;
    }
    // Objects that come and go: a destroyed one is no longer called, a new one joins at the end, an object
    // switched off and on again is called again.
    scene.destroy(scene.find("a")->transform().object());
    add(scene.createObject("d").addComponent<Framer>(), "d");
    c.setActive(false);
    runtime.frame(0.02f);
    c.setActive(true);
    log.calls.clear();
    runtime.frame(0.02f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b.step", "c.frame", "d.frame", "c.draw", "d.draw"}));
}

} // namespace
