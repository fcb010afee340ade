#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace sl {

UiEventSystem& UiEventSystem::of(Runtime& runtime) {
    return runtime.scenes().persistentScene().system<UiEventSystem>();
}

void UiEventSystem::afterInput() { process(Runtime::current()); }

void UiEventSystem::process(Runtime& runtime) {
    if (processedFrame_ == runtime.time().frameCount)
        return;
    processNow(runtime);
}

UiEventSystem::Press* UiEventSystem::find(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId)
            return &p;
    return nullptr;
}

SceneObject* UiEventSystem::objectAt(glm::vec2 screenPoint) const {
    const UiFrameItem* item = frame_.hit(screenPoint);
    return item ? &item->graphic->object() : nullptr;
}

void UiEventSystem::processNow(Runtime& runtime) {
    processedFrame_ = runtime.time().frameCount;
    Input& input = runtime.input();
    frame_.build(runtime, input.screenWidth(), input.screenHeight());

    for (Press& p : presses_)
        p.seen = false;
    for (const Pointer& ptr : input.pointers()) {
        Press* p = find(ptr.id);
        switch (ptr.phase) {
        case Pointer::Phase::Down:
            if (p) // a press whose end we never saw: end it before the new one starts
                release(static_cast<size_t>(p - presses_.data()), p->lastPosition, glm::vec2(0.0f));
            press(ptr.id, ptr.position);
            break;
        case Pointer::Phase::Moved:
        case Pointer::Phase::Held:
            if (!p)
                break; // went down where no element took it, or before the UI was there
            p->seen = true;
            if (ptr.delta != glm::vec2(0.0f)) {
                p->lastPosition = ptr.position;
                deliver(*p, &PointerHandler::onDrag, ptr.position, ptr.delta);
            }
            break;
        case Pointer::Phase::Up:
            if (!p) {
                // Down and up within one frame: still a press and a release (a quick tap).
                press(ptr.id, ptr.position);
                p = find(ptr.id);
            }
            if (p)
                release(static_cast<size_t>(p - presses_.data()), ptr.position, ptr.delta);
            break;
        }
    }
    // A pointer that vanished without an up (device reset, focus lost) ends where it was last seen, so no
    // control stays held.
    for (size_t i = presses_.size(); i-- > 0;)
        if (!presses_[i].seen)
            release(i, presses_[i].lastPosition, glm::vec2(0.0f));
}

void UiEventSystem::press(int pointerId, glm::vec2 position) {
    const UiFrameItem* item = frame_.hit(position);
    if (!item)
        return;
    SceneObject* hitObject = &item->graphic->object();
    // The hit object or its nearest ancestor, up to the canvas, with a live pointer handler.
    SceneObject* handler = nullptr;
    for (SceneObject* o = hitObject; o && !handler; o = o->parent()) {
        for (const auto& c : o->components())
            if (c->isLive() && dynamic_cast<PointerHandler*>(c.get())) {
                handler = o;
                break;
            }
        if (o == &item->canvas->object())
            break;
    }
    presses_.push_back(Press{pointerId, Ref<SceneObject>(handler), Ref<SceneObject>(hitObject),
                             Ref<Canvas>(item->canvas), position, position, true});
    deliver(presses_.back(), &PointerHandler::onPointerDown, position, glm::vec2(0.0f));
}

void UiEventSystem::release(size_t index, glm::vec2 position, glm::vec2 delta) {
    const Press p = presses_[index];
    presses_.erase(presses_.begin() + static_cast<ptrdiff_t>(index));
    deliver(p, &PointerHandler::onPointerUp, position, delta);
    // A click when the release is over the element that took the press.
    SceneObject* handler = p.handler.get();
    if (!handler)
        return;
    const UiFrameItem* item = frame_.hit(position);
    for (SceneObject* o = item ? &item->graphic->object() : nullptr; o; o = o->parent())
        if (o == handler) {
            deliver(p, &PointerHandler::onPointerClick, position, delta);
            return;
        }
}

void UiEventSystem::deliver(const Press& p, HandlerCall call, glm::vec2 position, glm::vec2 delta) {
    SceneObject* handler = p.handler.get();
    if (!handler)
        return;
    const UiFrameItem* under = frame_.hit(position);
    PointerEventData data;
    data.pointerId = p.pointerId;
    data.position = position;
    data.delta = delta;
    data.pressPosition = p.pressPosition;
    data.pressedObject = p.pressed.get();
    data.currentObject = under ? &under->graphic->object() : nullptr;
    data.handlerObject = handler;
    data.canvas = p.canvas.get();
    data.canvasScale = data.canvas ? data.canvas->currentScale() : 1.0f;
    // Collect first: a handler may add or remove components while it runs.
    handlers_.clear();
    for (const auto& c : handler->components())
        if (c->isLive() && dynamic_cast<PointerHandler*>(c.get()))
            handlers_.push_back(c->ref());
    for (const Ref<Component>& r : handlers_) {
        Component* c = r.get();
        if (!c || !c->isLive())
            continue;
        (dynamic_cast<PointerHandler*>(c)->*call)(data);
    }
}

void EventSystem::onPhysicsStep() {
    UiEventSystem::of(runtime()).process(runtime());
}
void EventSystem::onFrame() {
    UiEventSystem::of(runtime()).process(runtime());
}

} // namespace sl
