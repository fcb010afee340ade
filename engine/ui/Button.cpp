#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/AnchoredRect.h"

namespace sl {

void Button::onCreate() {
    if (!targetGraphic)
        targetGraphic = Ref<Graphic>(object().findComponent<Graphic>());
    // A button drawn by its children (a shadow, a face, an icon, a label) tints the child named "Face".
    if (!targetGraphic)
        if (SceneObject* face = object().findChild("Face"))
            targetGraphic = Ref<Graphic>(face->findComponent<Graphic>());
    applyTint();
}

void Button::applyTint() {
    if (Graphic* g = targetGraphic.get())
        g->setTint(!interactable ? disabledColor : pressed() ? pressedColor : normalColor);
    if (pressedScale != 1.0f)
        if (AnchoredRect* rt = object().findComponent<AnchoredRect>())
            rt->pressScale = pressed() && interactable ? pressedScale : 1.0f;
}

// Interactable may change from code at any time; the tint follows within the frame.
void Button::onFrame() {
    applyTint();
}

void Button::onDisable() {
    pressCount_ = 0;
    if (Graphic* g = targetGraphic.get())
        g->setTint(glm::vec4(1.0f));
    if (AnchoredRect* rt = object().findComponent<AnchoredRect>())
        rt->pressScale = 1.0f;
}

void Button::onPointerDown(const PointerEventData&) {
    if (!interactable)
        return;
    ++pressCount_;
    applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
    if (pressCount_ > 0)
        --pressCount_;
    applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

void Button::click() {
    if (!interactable || !isLive())
        return;
    // A call may add listeners or calls; run those that were there when the click came.
    const size_t calls = onClick.size();
    for (size_t i = 0; i < calls && i < onClick.size(); ++i)
        invokeBoundCall(onClick[i], *this, "button");
    const size_t listeners = listeners_.size();
    for (size_t i = 0; i < listeners && i < listeners_.size(); ++i) {
        Listener l = listeners_[i]; // the listener may clear the list while it runs
        l();
    }
}

} // namespace sl
