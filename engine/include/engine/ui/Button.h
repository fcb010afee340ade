#pragma once
// A clickable UI element: a press and a release over it click it, which runs its bound calls (from the scene
// file) and then the listeners added in code. While pressed its target graphic shows the pressed tint.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace sl {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    glm::vec4 normalColor{1.0f};                        // tint of the target graphic, RGBA 0 ... 1
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};  // while a pointer holds the button
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; // while not interactable
    Ref<Graphic> targetGraphic;                         // null: the graphic on this object, else on child "Face"
    float pressedScale = 1.0f; // factor on the button's own rectangle while held (0.94: it dips under the finger)
    std::vector<BoundCall> onClick;

    using Listener = std::function<void()>;
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    // What a click does: the bound calls in order, then the listeners. Nothing when not interactable.
    void click();
    bool pressed() const { return pressCount_ > 0; }

    void onCreate() override;
    void onFrame() override;
    void onDisable() override;
    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;
    void onPointerClick(const PointerEventData& data) override;

private:
    void applyTint();
    std::vector<Listener> listeners_;
    int pressCount_ = 0; // pointers holding the button
};

} // namespace sl
