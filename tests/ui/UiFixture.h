#pragma once
// A running scene with a canvas for the UI tests, and helpers to build rectangles and drive pointers.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

namespace sl::test {

struct RectSpec {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100.0f}, position{0.0f};
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        registerUiTypes(TypeRegistry::global());
        installMethodCaller();
        runtime_.input().setScreenSize(1280, 720);
        scene_ = &runtime_.scenes().startEmptyScene("ui-test");
        SceneObject& events = scene_->createObject("EventSystem");
        events.addComponent<EventSystem>();
        canvasObject_ = &scene_->createObject("Canvas");
        canvasObject_->addComponent<RectTransform>();
        canvas_ = &canvasObject_->addComponent<Canvas>();
        canvas_->referenceResolution = {1280.0f, 720.0f};
    }

    // Method calls by name go through the registry, as the data module sets up in the game.
    void installMethodCaller() {
        runtime_.setMethodCaller([](Component& c, std::string_view name, const MethodArg& arg) {
            return TypeRegistry::global().call(c, name, arg);
        });
    }

    SceneObject& rect(const char* name, SceneObject* parent, const RectSpec& spec) {
        SceneObject& o = scene_->createObject(name, &(parent ? parent : canvasObject_)->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = spec.anchorMin;
        rt.anchorMax = spec.anchorMax;
        rt.pivot = spec.pivot;
        rt.sizeDelta = spec.size;
        rt.anchoredPosition = spec.position;
        return o;
    }

    void frame() { runtime_.frame(kFrame); }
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
    Scene* scene_ = nullptr;
    SceneObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace sl::test
