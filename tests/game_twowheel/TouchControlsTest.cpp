// Touch controls of both two-wheeler kinds, driven by pointer events through the UI on a 1280 x 720 screen:
// the stick mapping with its screen areas, the named buttons and the release of any finger.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiTypes.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/twowheel/mobileControls.h"
#include "game/twowheel/mobileControlsBike.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The control panel: a transparent full-screen area carrying the controls; the right stick's background spans
// x 1030 ... 1230, y 50 ... 250 (pivot bottom-right), the left one x 50 ... 250, y 20 ... 160; each knob is a
// centred child that lets the pointer through; five named buttons at y 460, x 340, 490, 640, 790 and 940.
std::string panelJson(const std::string& controlsType) {
    const std::string button = R"({"name": "%s", "components": [
        {"type": "AnchoredRect", "fields": {"sizeOffset": [80, 80], "anchoredPosition": [%d, 100]}},
        {"type": "Image"}]})";
    auto named = [&](const char* name, int x) {
        std::string b = button;
        b.replace(b.find("%s"), 2, name);
        b.replace(b.find("%d"), 2, std::to_string(x));
        return b;
    };
    const std::string knob = R"({"name": "Knob", "components": [
        {"type": "AnchoredRect", "fields": {"sizeOffset": [80, 80]}},
        {"type": "Image", "fields": {"raycastTarget": false}}]})";
    const std::string stretch = R"({"type": "AnchoredRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeOffset": [0, 0]}})";
    return R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "gameScenario", "components": [{"type": "MotorBikeControl"}, {"type": "controlHub"}]},
  {"name": "Canvas", "components": [{"type": "AnchoredRect"},
      {"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
   "children": [
    {"name": "Panel", "components": [)" + stretch + R"(, {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
        {"type": ")" + controlsType + R"(", "fields": {
            "bgImgJoyRight": "Canvas/Panel/Right/Stick", "bgImgJoyLeft": "Canvas/Panel/Left/Stick"}}],
     "children": [
      {"name": "Right", "components": [)" + stretch + R"(], "children": [
        {"name": "Stick", "components": [
            {"type": "AnchoredRect", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                  "sizeOffset": [200, 200], "anchoredPosition": [-50, 50]}},
            {"type": "Image"}], "children": [)" + knob + R"(]}]},
      {"name": "Left", "components": [)" + stretch + R"(], "children": [
        {"name": "Stick", "components": [
            {"type": "AnchoredRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [1, 0],
                                                  "sizeOffset": [200, 140], "anchoredPosition": [250, 20]}},
            {"type": "Image"}], "children": [)" + knob + R"(]}]},
      )" + named("Button_X", -300) + ", " + named("Button_R", -150) + ", " + named("Button_Rf", 0) + ", " +
           named("Button_E", 150) + ", " + named("Button_rev", 300) + R"(]}]}]})";
}

constexpr glm::vec2 kRightCentre{1130, 150}, kLeftCentre{150, 90};
constexpr glm::vec2 kButtonX{340, 460}, kButtonR{490, 460}, kButtonRf{640, 460}, kButtonE{790, 460},
    kButtonRev{940, 460};

struct BikeTouch {
    using Controls = game::mobileControlsBike;
    using Hub = game::MotorBikeControl;
    static constexpr const char* name = "mobileControlsBike";
};
struct CycleTouch {
    using Controls = game::mobileControls;
    using Hub = game::controlHub;
    static constexpr const char* name = "mobileControls";
};

template <class Kind> class TouchControls : public ::testing::Test {
protected:
    void SetUp() override {
        sl::registerUiTypes(sl::TypeRegistry::global());
        ASSERT_TRUE(g.load("Level1", panelJson(Kind::name)).ok());
        controls = g.runtime.scenes().template findComponent<typename Kind::Controls>();
        ASSERT_NE(controls, nullptr);
        hub = g.runtime.scenes().find("gameScenario")->template findComponent<typename Kind::Hub>();
        frame(); // first layout
    }
    void frame() { g.runtime.frame(kFrame); }
    void down(int id, glm::vec2 p) {
        g.runtime.input().pointerDown(id, p);
        frame();
    }
    void drag(int id, glm::vec2 p) {
        g.runtime.input().pointerMove(id, p);
        frame();
    }
    void up(int id, glm::vec2 p) {
        g.runtime.input().pointerUp(id, p);
        frame();
    }
    glm::vec2 knob(const char* side) {
        auto* o = g.runtime.scenes().find(std::string("Canvas/Panel/") + side + "/Stick/Knob");
        return o->template findComponent<sl::AnchoredRect>()->anchoredPosition;
    }
    static void expectVec(const glm::vec3& v, const glm::vec3& expected) {
        EXPECT_NEAR(v.x, expected.x, 1e-5f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, expected.z, 1e-5f);
    }

    sltest::GameRuntime g;
    typename Kind::Controls* controls = nullptr;
    typename Kind::Hub* hub = nullptr;
};

using Kinds = ::testing::Types<BikeTouch, CycleTouch>;
TYPED_TEST_SUITE(TouchControls, Kinds);

TYPED_TEST(TouchControls, FindKnobsAndHubWhenCreated) {
    auto* c = this->controls;
    EXPECT_EQ(&c->joystickImg->object(), this->g.runtime.scenes().find("Canvas/Panel/Right/Stick/Knob"));
    EXPECT_EQ(&c->joystickImgLeft->object(), this->g.runtime.scenes().find("Canvas/Panel/Left/Stick/Knob"));
    EXPECT_EQ(c->ctrlHub.get(), this->g.runtime.scenes().find("gameScenario"));
    EXPECT_EQ(c->outsideControls.get(), this->hub);
}

TYPED_TEST(TouchControls, RightStickTable) {
    const float r = std::sqrt(0.5f);
    struct Case {
        glm::vec2 pointer;
        glm::vec3 deflection;
    };
    const Case cases[] = {
        {{1130, 150}, {0, 0, 0}},    // centre of the background: rest
        {{1130, 250}, {0, 0, 1}},    // top edge: full throttle
        {{1130, 50}, {0, 0, -1}},    // bottom edge: full brake
        {{1180, 150}, {0.5f, 0, 0}}, // half right
        {{1230, 250}, {r, 0, r}},    // the corner lies outside the unit circle: scaled back to length 1
        {{1130, 700}, {0, 0, 1}},    // far beyond the background: still full deflection that way
        {{700, 150}, {-1, 0, 0}},    // far left, yet on the right half of the screen
        {{641, 50}, glm::normalize(glm::vec3(2 * -589 / 200.0f + 1, 0, -1))}, // just right of the middle
    };
    this->down(0, kRightCentre + glm::vec2(0, 1)); // on "Stick": mapped at once
    this->expectVec(this->controls->inputVector, {0, 0, 0.01f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer " << c.pointer.x << ", " << c.pointer.y);
        this->drag(0, c.pointer);
        const glm::vec3 d = this->controls->inputVector;
        this->expectVec(d, c.deflection);
        EXPECT_EQ(this->hub->Vertical, d.z);
        EXPECT_EQ(this->hub->Horizontal, d.x);
        EXPECT_NEAR(this->knob("Right").x, d.x * 100.0f, 1e-4f);
        EXPECT_NEAR(this->knob("Right").y, d.z * 100.0f, 1e-4f);
        this->expectVec(this->controls->inputVectorLeft, {0, 0, 0}); // the left stick never moved
        EXPECT_EQ(this->hub->VerticalMassShift, 0.0f);
    }
}

TYPED_TEST(TouchControls, LeftStickFollowsOnlyTheBottomBandOfTheLeftHalf) {
    this->down(1, kLeftCentre);
    this->expectVec(this->controls->inputVectorLeft, {0, 0, 0});
    this->drag(1, {150, 160}); // top edge of the background
    this->expectVec(this->controls->inputVectorLeft, {0, 0, 1});
    EXPECT_EQ(this->hub->VerticalMassShift, 1.0f);
    this->drag(1, {200, 90});
    this->expectVec(this->controls->inputVectorLeft, {0.5f, 0, 0});
    EXPECT_EQ(this->hub->HorizontalMassShift, 0.5f);
    EXPECT_NEAR(this->knob("Left").x, 50.0f, 1e-4f);
    EXPECT_NEAR(this->knob("Left").y, 0.0f, 1e-4f);
    this->drag(1, {200, 169}); // still inside the 170-pixel band
    EXPECT_GT(this->controls->inputVectorLeft.z, 0.9f);
    const glm::vec3 kept = this->controls->inputVectorLeft;
    // Above the band on the left half, and exactly on the middle line: neither stick moves.
    for (glm::vec2 p : {glm::vec2(150, 300), glm::vec2(600, 170), glm::vec2(640, 100), glm::vec2(640, 400)}) {
        SCOPED_TRACE(testing::Message() << "pointer " << p.x << ", " << p.y);
        this->drag(1, p);
        EXPECT_EQ(this->controls->inputVectorLeft, kept);
        EXPECT_EQ(this->controls->inputVector, glm::vec3(0.0f));
        EXPECT_EQ(this->hub->Vertical, 0.0f);
    }
}

TYPED_TEST(TouchControls, NamedButtonsSetTheirHubValues) {
    auto* h = this->hub;
    const std::pair<glm::vec2, bool TypeParam::Hub::*> buttons[] = {
        {kButtonX, &TypeParam::Hub::rearBrakeOn},
        {kButtonR, &TypeParam::Hub::restartBike},
        {kButtonRf, &TypeParam::Hub::fullRestartBike},
        {kButtonRev, &TypeParam::Hub::reverse},
    };
    for (const auto& [where, flag] : buttons) {
        this->down(0, where);
        EXPECT_TRUE(h->*flag);
        this->up(0, where);
        EXPECT_FALSE(h->*flag);
    }
    // Button_E flips the assist on each press, and the release leaves it as it is.
    this->down(0, kButtonE);
    EXPECT_TRUE(h->ESPMode);
    this->up(0, kButtonE);
    EXPECT_TRUE(h->ESPMode);
    this->down(0, kButtonE);
    this->up(0, kButtonE);
    EXPECT_FALSE(h->ESPMode);
}

TYPED_TEST(TouchControls, LiftingAnyFingerEndsEverythingButEsp) {
    auto* h = this->hub;
    this->down(0, kRightCentre);
    this->drag(0, {1180, 250}); // throttle and a little right
    this->down(1, kLeftCentre);
    this->drag(1, {150, 160});
    this->down(2, kButtonE);
    this->up(2, kButtonE); // that release already ends the sticks held by fingers 0 and 1
    EXPECT_TRUE(h->ESPMode);
    EXPECT_EQ(h->Vertical, 0.0f);
    EXPECT_EQ(h->VerticalMassShift, 0.0f);

    this->drag(0, {1130, 250});
    this->drag(1, {200, 90});
    this->down(2, kButtonX);
    this->down(3, kButtonR);
    this->down(4, kButtonRf);
    this->down(5, kButtonRev);
    ASSERT_GT(h->Vertical, 0.9f);
    ASSERT_GT(h->HorizontalMassShift, 0.4f);
    this->up(3, kButtonR); // one finger of six lifts
    this->expectVec(this->controls->inputVector, {0, 0, 0});
    this->expectVec(this->controls->inputVectorLeft, {0, 0, 0});
    EXPECT_EQ(this->knob("Right"), glm::vec2(0.0f));
    EXPECT_EQ(this->knob("Left"), glm::vec2(0.0f));
    EXPECT_EQ(h->Vertical, 0.0f);
    EXPECT_EQ(h->Horizontal, 0.0f);
    EXPECT_EQ(h->VerticalMassShift, 0.0f);
    EXPECT_EQ(h->HorizontalMassShift, 0.0f);
    EXPECT_FALSE(h->rearBrakeOn || h->restartBike || h->fullRestartBike || h->reverse);
    EXPECT_TRUE(h->ESPMode);
    // The finger still on the stick takes it again with its next move.
    this->drag(0, {1130, 50});
    EXPECT_EQ(h->Vertical, -1.0f);
}

TYPED_TEST(TouchControls, TouchesOutsideTheNamedElementsChangeNothing) {
    auto* h = this->hub;
    h->Vertical = 0.3f; // left by hub-bound buttons
    this->down(0, {640, 650}); // the bare panel
    EXPECT_EQ(h->Vertical, 0.3f);
    EXPECT_FALSE(h->rearBrakeOn || h->restartBike || h->fullRestartBike || h->reverse || h->ESPMode);
}

} // namespace
