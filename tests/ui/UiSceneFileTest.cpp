// UI components from a scene file: fields, enumerations, bound calls (with object arguments), saved back.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sl::test {
namespace {

// Enumerations are written by name, vectors as lists, and an object argument as {"object": path}
// to tell it from a plain text argument such as "down". Targets and object arguments are paths
// from the root of the scene. Components without fields, like PauseButton's Image, keep their
// defaults.
constexpr const char* kScene = R"({ "objects": [
  { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
  { "name": "gameScenario", "components": [ { "type": "UiProbe" } ] },
  { "name": "Canvas", "components": [
      { "type": "AnchoredRect" },
      { "type": "Canvas", "fields": { "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                       "scaleMode": "ScaleWithScreenSize", "sortOrder": 2 } } ],
    "children": [
      { "name": "FillBar", "components": [
          { "type": "AnchoredRect", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                  "sizeOffset": [400, 30], "anchoredPosition": [20, -20] } },
          { "type": "Image", "fields": { "color": [0, 1, 0, 0.5], "fillMethod": "Horizontal", "fillAmount": 0.3 } } ] },
      { "name": "TimeText", "components": [
          { "type": "AnchoredRect", "fields": { "sizeOffset": [200, 40] } },
          { "type": "Text", "fields": { "text": "1 : 04", "fontSize": 28, "alignment": "MiddleCenter",
                                         "color": [1, 1, 1, 1] } } ] },
      { "name": "PauseButton", "components": [
          { "type": "AnchoredRect", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                  "sizeOffset": [100, 100] } },
          { "type": "Image" },
          { "type": "Button", "fields": { "pressedColor": [0.5, 0.5, 0.5, 1], "onClick": [
              { "target": "gameScenario", "component": "UiProbe", "method": "SelectLevel", "argument": 3 },
              { "target": "gameScenario", "component": "UiProbe", "method": "Show",
                "argument": { "object": "Canvas/FillBar" } } ] } },
          { "type": "EventTrigger", "fields": { "entries": [
              { "kind": "PointerDown", "calls": [
                  { "target": "gameScenario", "component": "UiProbe", "method": "ShowTip", "argument": "down" } ] } ] } } ] }
    ] }
] })";

using UiSceneFile = UiFixture;

TEST_F(UiSceneFile, WidgetsLoadAndTheirCallsRun) {
    // Registers a name together with the function that fills the scene, so the JSON is parsed only
    // when the scene is loaded.
    runtime_.scenes().addScene(
        {"UiFile", "", [](Scene& s) { return loadSceneJson(s, Json::parse(kScene), "ui.json"); }});
    ASSERT_TRUE(runtime_.scenes().loadSceneNow("UiFile"));
    // The loaded scene, not the fixture's scene_, which was started empty in SetUp.
    Scene& scene = *runtime_.scenes().activeScene();

    SceneObject* bar = scene.find("Canvas/FillBar");
    ASSERT_NE(bar, nullptr);
    const Image* img = bar->findComponent<Image>();
    // The enumeration arrives as a name in the JSON and has to become the matching value.
    EXPECT_EQ(img->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.3f);
    EXPECT_EQ(img->color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(scene.find("Canvas/TimeText")->findComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(scene.find("Canvas")->findComponent<Canvas>()->sortOrder, 2);

    // PauseButton covers 0 ... 100 on both axes, since its anchors and pivot are at 0 and the
    // screen matches the reference resolution.
    tap({50, 50});
    UiProbe* probe = scene.find("gameScenario")->findComponent<UiProbe>();
    // The trigger's call runs on the press and so comes first; the button's two calls follow on
    // release, in file order. Show receives the object found at "Canvas/FillBar" and records its
    // name alone.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ShowTip down", "SelectLevel 3", "Show FillBar"}));

    // Saved back as it was written.
    const Json saved = saveObject(*scene.find("Canvas"));
    // The dump is compact, so the fragments searched for below have no space after the colon.
    const std::string text = saved.dump();
    EXPECT_NE(text.find(R"("argument":3)"), std::string::npos) << text;
    // Saved by name, so the text can be read back like the hand-written scene.
    EXPECT_NE(text.find(R"("fillMethod":"Horizontal")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("kind":"PointerDown")"), std::string::npos) << text;
}

TEST_F(UiSceneFile, BadWidgetFieldsAreLoadErrors) {
    // Component and method are both registered, so the call fails on its target: no object in this
    // scene is called "nowhere". A missing target in a file stops the load, whereas an empty one
    // set in code is only logged when the button is clicked.
    const char* bad =
        R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Play", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": "nowhere", "component": "UiProbe", "method": "PlayClicked" } ] } } ] } ] } ] })";
    // The lambda copies the pointer; the literal it points to lives as long as the program.
    runtime_.scenes().addScene(
        {"Bad", "", [bad](Scene& s) { return loadSceneJson(s, Json::parse(bad), "bad.json"); }});
    const Result<void> r = runtime_.scenes().loadSceneNow("Bad");
    // A failed load comes back as a false Result with a message, so the error text may be read
    // only after this check.
    ASSERT_FALSE(r);
    // File, object and field together lead to the one faulty entry in a large scene.
    EXPECT_NE(r.error().find("bad.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("Canvas/Play"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("onClick"), std::string::npos) << r.error();
}

} // namespace
} // namespace sl::test
