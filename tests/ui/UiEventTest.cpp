// Pointer events: hit-testing, button clicks calling bound methods, touch handlers, event triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDraw.h"

namespace sl::test {
namespace {

// A touch control: records the events of the element it sits on.
class TouchProbe : public Component, public PointerHandler {
public:
    // Holds copies rather than the event itself, because the checks run frames later. The pressed
    // object is kept by name for the same reason.
    struct Event {
        // 'D' for a press, 'M' for a drag, 'U' for a release.
        char kind;
        int id;
        glm::vec2 position;
        std::string pressed;
    };
    std::vector<Event> events;
    void onPointerDown(const PointerEventData& e) override { log('D', e); }
    void onDrag(const PointerEventData& e) override { log('M', e); }
    void onPointerUp(const PointerEventData& e) override { log('U', e); }

private:
    // All three callbacks end here, so events keeps the order of arrival across kinds and
    // pointers. A missing pressed object is recorded as an empty name.
    void log(char k, const PointerEventData& e) {
        events.push_back({k, e.pointerId, e.position, e.pressedObject ? e.pressedObject->name() : ""});
    }
};

class UiEvents : public UiFixture {
protected:
    // The base set-up has to run first: it registers UiProbe and creates scene_. The probe's
    // object is a root beside the canvas, so the path to it is just its name.
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject& target = scene_->createObject("gameScenario");
        probe_ = &target.addComponent<UiProbe>();
    }

    // The Image gives the pointer something to hit; the Button on the same object takes the click.
    // A null parent puts the button directly under the fixture's canvas.
    Button& button(const char* name, const RectSetup& setup, SceneObject* parent = nullptr) {
        SceneObject& o = rect(name, parent, setup);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    // Component and method are plain strings that are looked up when the call runs, so a test can
    // start from a good call and spoil one part. Leaving arg out means a call without an argument.
    BoundCall call(const char* method, CallArgument arg = {}) {
        BoundCall c;
        c.target = Ref<SceneObject>(&probe_->object());
        c.component = "UiProbe";
        c.method = method;
        c.argument = std::move(arg);
        return c;
    }

    // Owned by its scene object; valid from SetUp on.
    UiProbe* probe_ = nullptr;
};

TEST_F(UiEvents, TopmostOverlappingButtonTakesThePress) {
    // A spans x 100 ... 300, B (drawn later, so on top) spans 200 ... 400; both y 100 ... 200.
    Button& a = button("A", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100}});
    // The setup lists anchorMin, anchorMax, pivot, size, position. With anchors and pivot at 0 the
    // position is the bottom-left corner, so B starts at x 200 and ends at 200 + 200 = 400.
    Button& b = button("B", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {200, 100}});
    a.addListener([&] { probe_->calls.push_back("A"); });
    b.addListener([&] { probe_->calls.push_back("B"); });

    tap({250, 150}); // the overlap
    tap({150, 150}); // A only
    tap({350, 150}); // B only
    tap({600, 150}); // nothing
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"B", "A", "B"}));

    // B lets the pointer through when it is not a raycast target, or when hidden.
    probe_->calls.clear();
    // The flag belongs to the image, not the button. It is set back before B is hidden, so each
    // tap tests one cause alone.
    b.object().findComponent<Image>()->raycastTarget = false;
    tap({250, 150});
    b.object().findComponent<Image>()->raycastTarget = true;
    b.object().setActive(false);
    tap({250, 150});
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"A", "A"}));
    // B must be visible again, or the tap under the overlay would report A instead.
    b.object().setActive(true);

    // Between canvases the sort order decides, not the order they came in.
    probe_->calls.clear();
    SceneObject& overlay = scene_->createObject("Overlay");
    overlay.addComponent<AnchoredRect>();
    Canvas& overlayCanvas = overlay.addComponent<Canvas>();
    // The overlay was created last, so it would win if creation order decided. At -1 it lies
    // behind the fixture's canvas and B still gets the tap.
    overlayCanvas.sortOrder = -1;
    SceneObject& cover = rect("Cover", &overlay, {{0, 0}, {0, 0}, {0, 0}, {1000, 1000}, {0, 0}});
    cover.addComponent<Image>();
    cover.addComponent<Button>().addListener([&] { probe_->calls.push_back("Cover"); });
    tap({250, 150});
    // Changing the number is enough; the next press already follows the new order.
    overlayCanvas.sortOrder = 5;
    tap({250, 150});
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"B", "Cover"}));
}

TEST_F(UiEvents, ClickCallsTheBoundMethodsWithTheirArguments) {
    Button& b = button("Level3", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    // The literal chooses the argument's type. SetRace takes a float but gets the integer 1, which
    // is converted and shows up as "1.000000".
    b.onClick = {call("SelectLevel", {2}), call("ShowTip", {std::string("该关卡尚未解锁！")}),
                 call("SetRace", {1}), call("PlayClicked", {})};
    b.addListener([&] { probe_->calls.push_back("listener"); });
    tap({50, 50});
    // Bound calls run in list order, and the listener added in code comes after them.
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"SelectLevel 2", "ShowTip 该关卡尚未解锁！",
                                                       "SetRace 1.000000", "PlayClicked", "listener"}));

    // Released off the button: no click. Not interactable: no click.
    probe_->calls.clear();
    // The press starts on the button, but (500, 500) lies outside its 100 x 100 square when the
    // finger lifts.
    down(0, {50, 50});
    frame();
    move(0, {500, 500});
    frame();
    up(0, {500, 500});
    frame();
    b.interactable = false;
    tap({50, 50});
    EXPECT_TRUE(probe_->calls.empty());
}

TEST_F(UiEvents, BadWiringIsLoggedAndTheOtherCallsStillRun) {
    Button& b = button("Broken", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    BoundCall noTarget = call("PlayClicked");
    noTarget.target = Ref<SceneObject>();
    BoundCall noMethod = call("NoSuchMethod");
    BoundCall badType = call("PlayClicked");
    badType.component = "NoSuchType";
    // The good call stands last, so it is reached only if none of the five before it stops the
    // list. An integer may widen to a float parameter, but 2.5 is not cut down to an int.
    b.onClick = {call("SelectLevel", {std::string("two")}),
                 call("SelectLevel", {2.5f}),
                 noTarget,
                 noMethod,
                 badType,
                 call("SelectLevel", {4})};
    // Has to exist before the tap, since the errors are logged while the click runs.
    LogCapture log;
    tap({50, 50});
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"SelectLevel 4"}));
    int errors = 0;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error && l.category == "ui") {
            ++errors;
            // The path of the button, not of the call's target, is what leads back to the faulty
            // wiring.
            EXPECT_NE(l.text.find("Canvas/Broken"), std::string::npos) << l.text;
        }
    // One each for the text argument, the fractional argument, the empty target, the unknown
    // method and the unknown component.
    EXPECT_EQ(errors, 5);
}

TEST_F(UiEvents, ButtonCallsReadFromAFile) {
    Button& b = button("Play", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    // The field is reached by name through the registry, so the test needs no scene file. Both
    // lookups can return null and are asserted before use.
    const TypeInfo* type = TypeRegistry::global().find("Button");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->findField("onClick");
    ASSERT_NE(field, nullptr);
    ReadContext ctx;
    // Turns a path in the JSON into an object. Only the probe's path is known here; any other
    // gives null.
    ctx.resolve = [&](std::string_view path) { return path == "gameScenario" ? &probe_->object() : nullptr; };
    const Json j = Json::parse(R"([
        {"target": "gameScenario", "component": "UiProbe", "method": "SelectLevel", "argument": 0},
        {"target": "gameScenario", "component": "UiProbe", "method": "SetRace", "argument": -0.5},
        {"target": "gameScenario", "component": "UiProbe", "method": "PlayClicked"}
    ])");
    // Reading fills onClick on this very button, so the tap below runs what was read. An argument
    // of 0 still counts as an argument, while the third call has none.
    ASSERT_TRUE(field->read(&b, j, ctx));
    tap({50, 50});
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"SelectLevel 0", "SetRace -0.500000", "PlayClicked"}));

    const Json bad = Json::parse(R"([{"target": "gameScenario", "component": "UiProbe", "method": "X",
                                      "argument": [1, 2]}])");
    EXPECT_FALSE(field->read(&b, bad, ctx)) << "a list is no argument";
}

TEST_F(UiEvents, PressedTintWhileHeld) {
    Button& b = button("Tinted", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    b.pressedScale = 0.9f; // dips under the finger
    Image& img = *b.object().findComponent<Image>();
    // White, so the drawn colour can be compared directly with the button's own colours.
    img.color = {1, 1, 1, 1};
    auto& rt = *b.object().findComponent<AnchoredRect>();
    std::vector<Quad> quads;
    // Draws afresh on each call. The list lives outside the lambda so that the size of the last
    // drawn quad can be checked too.
    auto colour = [&] {
        quads.clear();
        collectUiQuads(runtime_, 1280, 720, quads);
        return quads.at(0).color;
    };
    frame();
    EXPECT_EQ(colour(), b.normalColor);
    down(0, {50, 50});
    frame();
    EXPECT_EQ(colour(), b.pressedColor);
    EXPECT_FLOAT_EQ(rt.pressScale, 0.9f);
    // 100 units x 0.9, at one pixel per unit.
    EXPECT_NEAR(quads.at(0).size.x, 90.0f, 1e-3f) << "drawn smaller while held";
    up(0, {50, 50});
    frame();
    EXPECT_EQ(colour(), b.normalColor);
    EXPECT_FLOAT_EQ(rt.pressScale, 1.0f);
    b.interactable = false;
    frame();
    EXPECT_EQ(colour(), b.disabledColor);
    // The tint goes into the quad only. Writing it to the image would lose the scene's colour
    // after the first press.
    EXPECT_EQ(img.color, glm::vec4(1.0f)) << "the scene's colour is left as it was";
}

TEST_F(UiEvents, TouchControlsGetEventsOfTheirPanelAndTellButtonsByName) {
    // A control panel covering the lower screen with a touch handler; named children are raycast targets.
    SceneObject& panel = rect("Controls", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 0}});
    // The panel has a handler but no image. A press hits a child's image and is passed up to this
    // handler, while pressedObject still names the child.
    TouchProbe& touch = panel.addComponent<TouchProbe>();
    // The pivot sits at (1280 - 40, 30), so the stick covers x 940 ... 1240 and y 30 ... 230.
    SceneObject& stick = rect("Stick", &panel, {{1, 0}, {1, 0}, {1, 0}, {300, 200}, {-40, 30}});
    stick.addComponent<Image>();
    // Covers 20 ... 120 on both axes, so (60, 60) is a hit.
    SceneObject& brake = rect("Button_X", &panel, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {20, 20}});
    brake.addComponent<Image>();

    // Finger 0 presses the brake; finger 1 then drags the stick; finger 0 lets go first.
    down(0, {60, 60});
    frame();
    down(1, {1100, 120});
    frame();
    move(1, {1150, 150});
    frame();
    frame(); // held still: no drag
    // Both changes fall into one frame; finger 0's release is expected ahead of finger 1's drag.
    up(0, {60, 60});
    move(1, {1200, 400}); // beyond the stick: drags still come
    frame();
    // The jump from (1200, 400) gives no drag of its own; the release carries the new position.
    up(1, {1300, 500}); // released off screen
    frame();

    const std::vector<TouchProbe::Event>& e = touch.events;
    // Two presses, two drags and two releases. The frame without movement adds nothing.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, 'D');
    EXPECT_EQ(e[0].pressed, "Button_X");
    EXPECT_EQ(e[0].id, 0);
    EXPECT_EQ(e[1].kind, 'D');
    EXPECT_EQ(e[1].pressed, "Stick");
    EXPECT_EQ(e[1].id, 1);
    EXPECT_EQ(e[2].kind, 'M');
    EXPECT_EQ(e[2].position, glm::vec2(1150, 150));
    EXPECT_EQ(e[3].kind, 'U');
    EXPECT_EQ(e[3].id, 0);
    EXPECT_EQ(e[4].kind, 'M');
    EXPECT_EQ(e[4].id, 1);
    // The pressed object stays the one from the start of the press, although the finger has left
    // it.
    EXPECT_EQ(e[4].pressed, "Stick");
    EXPECT_EQ(e[5].kind, 'U');
    EXPECT_EQ(e[5].id, 1);
    EXPECT_EQ(e[5].position, glm::vec2(1300, 500));
    EXPECT_EQ(UiEventSystem::of(runtime_).pressCount(), 0u);

    // A press above the panel reaches nothing; a tap within one frame still gives a press and a release.
    touch.events.clear();
    // The panel ends at y 300.
    down(2, {600, 600});
    frame();
    up(2, {600, 600});
    frame();
    // Press and release both arrive before a frame runs, and neither may swallow the other.
    down(3, {60, 60});
    up(3, {60, 60});
    frame();
    frame(); // the input reports the release a frame after the press
    ASSERT_EQ(touch.events.size(), 2u);
    EXPECT_EQ(touch.events[0].kind, 'D');
    EXPECT_EQ(touch.events[1].kind, 'U');
}

TEST_F(UiEvents, EventTriggerEntriesAddedAtRunTime) {
    // The steering wheel wires its handlers into the image's trigger when it starts.
    SceneObject& wheel =
        rect("SteeringWheel", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200}});
    wheel.addComponent<Image>();
    EventTrigger& trigger = wheel.addComponent<EventTrigger>();
    std::vector<std::string> seen;
    // The returned handler copies what, a parameter that is gone once record returns, and refers
    // to seen, which must outlive the trigger's last event. Positions are cut to whole pixels.
    auto record = [&](const char* what) {
        return [&seen, what](const PointerEventData& e) {
            seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)));
        };
    };
    trigger.add(PointerEventKind::PointerDown, record("press"));
    trigger.add(PointerEventKind::Drag, record("drag"));
    trigger.add(PointerEventKind::PointerUp, record("release"));
    // entry() gives back the entry that add() already made for this kind, so the bound call joins
    // the handler there and the count stays at three.
    trigger.entry(PointerEventKind::PointerUp).calls.push_back(call("SelectLevel", {9}));
    EXPECT_EQ(trigger.entries.size(), 3u) << "one entry per kind";

    down(-1, {210, 200}); // the mouse
    frame();
    move(-1, {260, 200});
    frame();
    // The wheel ends at x 300, yet it still gets the release because the press began on it.
    up(-1, {900, 200});
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"press 210", "drag 260", "release 900"}));
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"SelectLevel 9"}));
}

TEST_F(UiEvents, DestroyedHandlerMidPressIsDropped) {
    Button& b = button("Gone", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    b.addListener([&] { probe_->calls.push_back("clicked"); });
    down(0, {50, 50});
    frame();
    // The object goes while pointer 0 is held. The frame after it lets the event system meet the
    // missing object before the release, which at the same spot would otherwise be a click.
    scene_->destroy(b.object());
    frame();
    up(0, {50, 50});
    frame();
    EXPECT_TRUE(probe_->calls.empty());
    EXPECT_EQ(UiEventSystem::of(runtime_).pressCount(), 0u);
}

} // namespace
} // namespace sl::test
