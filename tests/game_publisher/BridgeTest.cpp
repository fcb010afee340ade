// The publisher bridge: test-mode and off-device answers, a host on the device, rewarded videos.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/SettingsStore.h"
#include "game/publisher/ChangeState.h"
#include "game/publisher/Constant.h"
#include "game/publisher/RewardNode.h"

namespace {

// A device host that answers every query and records the calls.
class FakeDevice : public sl::HostBridge {
public:
    std::vector<std::string> calls;
    // Answering true sends the bridge to this host. The query itself is not recorded, so it never
    // disturbs the exact list of calls a test compares.
    bool onDevice() const override { return true; }
    void call(std::string_view m, const std::vector<sl::HostArg>& args) override {
        std::string line(m);
        // Integer arguments are appended after a colon, so changeState(2) is recorded as
        // "changeState:2". Arguments of other types leave no trace in the line.
        for (const auto& a : args)
            if (auto* i = std::get_if<int>(&a))
                line += ":" + std::to_string(*i);
        calls.push_back(line);
    }
    std::optional<int> callInt(std::string_view m) override {
        calls.emplace_back(m);
        // The host's age differs from the 18 of test mode and the 8 given off the device, so the
        // number alone shows which route answered.
        return m == "getAge" ? 12 : 3;
    }
    std::optional<bool> callBool(std::string_view m) override {
        calls.emplace_back(m);
        return false;
    }
    std::optional<std::string> callString(std::string_view m) override {
        calls.emplace_back(m);
        return std::string("oppo");
    }
};

// Builds a bridge in a fresh empty scene. A test that wants a host must call setHost first if the
// bridge is to see it from its activation on.
game::Constant& makeBridge(sltest::GameRuntime& g, bool isTest) {
    auto& scene = g.runtime.scenes().startEmptyScene("T");
    auto& obj = scene.createObject("Constant");
    // The object stays inactive while the component is added, so isTest already has its final
    // value when activation starts the bridge.
    obj.setActive(false);
    auto& c = obj.addComponent<game::Constant>();
    c.isTest = isTest;
    obj.setActive(true);
    return c;
}

TEST(Bridge, AnswersInTestMode) {
    sltest::GameRuntime g;
    // The capture has to exist before the bridge is built, because the "Constant Start" line
    // checked below is logged while the bridge comes up.
    sl::LogCapture log;
    game::Constant& test = makeBridge(g, true);
    EXPECT_EQ(game::Constant::instance.get(), &test);
    EXPECT_EQ(test.getStatus(), 0);
    EXPECT_FALSE(test.getAdProj());
    EXPECT_FALSE(test.getReward()); // although openVideo would pay out at once
    EXPECT_EQ(test.getChannel(), "none");
    EXPECT_EQ(test.getAge(), 18);
    EXPECT_EQ(test.getPlan(), 0);
    EXPECT_TRUE(log.contains("Constant Start", "publisher"));
    EXPECT_TRUE(log.contains("getReward\xEF\xBC\x9A" "True", "publisher")); // full-width colon, cached value
    EXPECT_TRUE(log.contains("getStatus0", "publisher"));
    test.showTip("hello");
    EXPECT_FALSE(log.contains("showTip")); // logged only outside test mode
    test.exit();
    EXPECT_TRUE(g.runtime.quitRequested()); // test mode quits the application
}

TEST(Bridge, AnswersOffTheDevice) {
    sltest::GameRuntime g2;
    game::Constant& off = makeBridge(g2, false); // not test, but the desktop is not the device
    EXPECT_EQ(off.getChannel(), "xiaomi");        // the cached constructor value
    EXPECT_EQ(off.getAge(), 8);
    EXPECT_TRUE(off.getReward());
    EXPECT_TRUE(off.getAdProj());
    // Same call as in test mode, opposite result: with isTest false and no device, exit leaves the
    // application running.
    off.exit();
    EXPECT_FALSE(g2.runtime.quitRequested());
}

TEST(Bridge, OnTheDeviceCallsTheHostAndCachesAnswers) {
    sltest::GameRuntime g;
    FakeDevice device;
    g.runtime.setHost(&device);
    game::Constant& c = makeBridge(g, false);
    EXPECT_EQ(c.getChannel(), "oppo");
    // The host's answer has replaced the cached channel. Reading the field makes no host call, so
    // getChannel still appears once in the list below.
    EXPECT_EQ(c.sChannel, "oppo");
    EXPECT_EQ(c.getAge(), 12);
    EXPECT_FALSE(c.getReward());
    c.changeState(2);
    int paid = 0;
    c.openVideo([&] { ++paid; });
    EXPECT_EQ(paid, 0); // waits for the host's callback
    // The whole list is compared, so order and number both matter. It also shows that building the
    // bridge asked the host nothing, since the first entry is the explicit getChannel.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"getChannel", "getAge", "getReward", "changeState:2",
                                                      "openVideo"}));
    // The device is declared after the runtime and is therefore destroyed first. Detaching it
    // keeps the runtime from holding a dangling pointer during its own teardown.
    g.runtime.setHost(nullptr);
}

TEST(Bridge, OnlyTheLastVideoRequestPaysOut) {
    sltest::GameRuntime g;
    FakeDevice device;
    g.runtime.setHost(&device);
    game::Constant& c = makeBridge(g, false);
    // The object's name matters here: the message below finds its receiver by the name
    // "RewardNode" and then the method by its name.
    auto& node = g.runtime.scenes().activeScene()->createObject("RewardNode").addComponent<game::RewardNode>();
    int first = 0, second = 0;
    c.openVideo([&] { ++first; });
    c.openVideo([&] { ++second; });
    ASSERT_TRUE(g.runtime.sendMessage("RewardNode", "RewardSuccess")); // the host's callback, by name
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The second request took the place of the first instead of queueing behind it, and the paid
    // action stays stored. That is why a repeated callback raises second from 1 to 2.
    EXPECT_EQ(c.rewardEvent.size(), 1u);
    node.RewardSuccess(); // with no new request the last action runs again
    EXPECT_EQ(second, 2);
    g.runtime.setHost(nullptr);
}

TEST(Bridge, OffTheDeviceAVideoPaysOutAtOnce) {
    sltest::GameRuntime g;
    game::Constant& off = makeBridge(g, false);
    int paid = 0;
    off.openVideo([&] { ++paid; });
    EXPECT_EQ(paid, 1);
}

TEST(Bridge, SecondBridgeNeverReplacesTheFirstAndStateObjectsReport) {
    sltest::GameRuntime g;
    sl::LogCapture log;
    game::Constant& first = makeBridge(g, true);
    // This object is active when the component is added, so the second bridge gets its chance to
    // claim the shared instance at once.
    auto& other = g.runtime.scenes().activeScene()->createObject("Second").addComponent<game::Constant>();
    EXPECT_EQ(game::Constant::instance.get(), &first);
    EXPECT_NE(&other, &first);

    auto& panel = g.runtime.scenes().activeScene()->createObject("Panel");
    panel.setActive(false);
    // Num is set before the first activation, so that first report already carries the 9.
    panel.addComponent<game::ChangeState>().Num = 9;
    panel.setActive(true);
    panel.setActive(false);
    panel.setActive(true);
    int reports = 0;
    for (const auto& l : log.lines())
        reports += l.text == "changeState9";
    // Two activations give two lines. The count also shows that adding the component to the
    // inactive panel and switching the panel off report nothing.
    EXPECT_EQ(reports, 2); // every time the object becomes active
}

TEST(Bridge, RewardNodeSurvivesLoadsAndDeleteWipesTheStore) {
    sltest::GameRuntime g;
    ASSERT_TRUE(g.load("A", R"({"objects": [{"name": "RewardNode", "components": [{"type": "RewardNode"}]}]})").ok());
    // Scene B is built by a loader that succeeds without creating anything, so a RewardNode found
    // after the switch must have come over from scene A.
    g.runtime.scenes().addScene({"B", "", [](sl::Scene&) -> sl::Result<void> { return {}; }});
    g.runtime.scenes().loadScene("B");
    // The checks come after a full frame, which gives the requested scene change time to take
    // effect.
    g.runtime.frame(0.02f);
    EXPECT_EQ(g.runtime.scenes().activeSceneName(), "B");
    ASSERT_NE(g.runtime.scenes().find("RewardNode"), nullptr);

    // Reloading a scene that holds one adds no second surviving copy.
    const char* withNode = R"({"objects": [{"name": "RewardNode", "components": [{"type": "RewardNode"}]}]})";
    g.runtime.scenes().addScene({"C", "", [withNode](sl::Scene& s) {
                                     return sl::loadSceneJson(s, sl::Json::parse(withNode), "C.json");
                                 }});
    // Each pass loads another RewardNode while the one from scene A is still alive. Without
    // duplicate handling the persistent scene would gather extra roots instead of staying at one.
    for (int i = 0; i < 3; ++i) {
        g.runtime.scenes().loadScene("C");
        g.runtime.frame(0.02f);
    }
    EXPECT_EQ(g.runtime.scenes().persistentScene().roots().size(), 1u);

    // One integer and one string are stored, so their joint disappearance shows that the wipe is
    // not tied to a single key or value type.
    g.runtime.store().setInt("Cash", 900);
    g.runtime.store().setString("lang", "en");
    sl::ScriptedInput script;
    script.at(0, [](sl::Input& in) { in.setKey(sl::key::Delete, true); });
    g.runtime.input().setSource(&script);
    g.runtime.frame(0.02f);
    EXPECT_FALSE(g.runtime.store().hasKey("Cash"));
    EXPECT_FALSE(g.runtime.store().hasKey("lang"));
    // The script is a local declared after the runtime and dies before it, so the input must let
    // go of it here.
    g.runtime.input().setSource(nullptr);
}

} // namespace
