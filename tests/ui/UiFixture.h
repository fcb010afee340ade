/*
 * Gives each test its own runtime with one scene and one canvas, on a 1280 x 720 screen that
 * equals the canvas's reference resolution, so one unit is one pixel until a test changes either.
 * Tests place rectangles with rect(), feed pointer input and run frames to have it handled. Bound
 * calls end in UiProbe, which writes each one down as text, so a whole sequence is compared at
 * once. The type registry is global and outlives the runtime, so registration is repeated for each
 * test and has to come before types are looked up by name.
 */
#pragma once
// A running scene with a canvas for the UI tests, and helpers to build rectangles and drive pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

namespace sl::test {

// What a scene's button would call: methods with an int, a float, a string, an object and no argument.
class UiProbe : public Component {
public:
    // One line per call, in call order. Floats go through std::to_string and so have six decimals.
    std::vector<std::string> calls;
    void SelectLevel(int level) { calls.push_back("SelectLevel " + std::to_string(level)); }
    void SetRace(float race) { calls.push_back("SetRace " + std::to_string(race)); }
    void ShowTip(std::string text) { calls.push_back("ShowTip " + text); }
    // Records the object's name, not its path; a null object is a valid argument.
    void Show(SceneObject* o) { calls.push_back("Show " + (o ? o->name() : std::string("nothing"))); }
    void PlayClicked() { calls.push_back("PlayClicked"); }
};

// SetUp calls this for each test while the registry keeps its contents, so the lookup makes
// repeated calls do nothing.
inline void registerUiProbe() {
    if (!TypeRegistry::global().find("UiProbe"))
        TypeRegistry::global()
            .component<UiProbe>("UiProbe")
            .method("SelectLevel", &UiProbe::SelectLevel)
            .method("SetRace", &UiProbe::SetRace)
            .method("ShowTip", &UiProbe::ShowTip)
            .method("Show", &UiProbe::Show)
            .method("PlayClicked", &UiProbe::PlayClicked);
}

// Filled by position in the tests, so the order of the members matters. Left empty it is a 100 x
// 100 rectangle centred in its parent.
struct RectSetup {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100.0f}, position{0.0f};
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        registerUiTypes(TypeRegistry::global());
        registerUiProbe();
        installDataServices(runtime_);
        runtime_.input().setScreenSize(1280, 720);
        scene_ = &runtime_.scenes().startEmptyScene("ui-test");
        canvasObject_ = &scene_->createObject("Canvas");
        canvasObject_->addComponent<AnchoredRect>();
        canvas_ = &canvasObject_->addComponent<Canvas>();
        canvas_->referenceResolution = {1280.0f, 720.0f};
    }

    // The size is added to the span between the anchors. With equal anchors it is the size itself;
    // with anchors from x 0 to 1, a width of 0 means the parent's full width.
    SceneObject& rect(const char* name, SceneObject* parent, const RectSetup& setup) {
        SceneObject& o = scene_->createObject(name, &(parent ? parent : canvasObject_)->transform());
        auto& rt = o.addComponent<AnchoredRect>();
        rt.anchorMin = setup.anchorMin;
        rt.anchorMax = setup.anchorMax;
        rt.pivot = setup.pivot;
        rt.sizeOffset = setup.size;
        rt.anchoredPosition = setup.position;
        return o;
    }

    void frame() { runtime_.frame(kFrame); }
    // These only feed the input; handlers run in the next frame().
    void down(int id, glm::vec2 p) { runtime_.input().pointerDown(id, p); }
    void move(int id, glm::vec2 p) { runtime_.input().pointerMove(id, p); }
    void up(int id, glm::vec2 p) { runtime_.input().pointerUp(id, p); }
    // A press and a release a frame apart.
    void tap(glm::vec2 p, int id = 0) {
        down(id, p);
        frame();
        up(id, p);
        frame();
    }

    Runtime runtime_;
    // Points into runtime_, as do the two below. A test that loads another scene has to fetch its
    // objects from activeScene().
    Scene* scene_ = nullptr;
    SceneObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace sl::test
