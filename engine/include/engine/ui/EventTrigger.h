#pragma once
// Pointer events of an element routed to calls: entries of an event kind, each with bound calls (from the
// scene file) and callbacks added by code at run time:
//   trigger.add(PointerEventKind::PointerDown, [this](const PointerEventData& e) { press(e); });
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/PointerEvents.h"

namespace sl {

enum class PointerEventKind { PointerDown, Drag, PointerUp, Click };

struct EventTriggerEntry {
    PointerEventKind kind = PointerEventKind::PointerDown;
    std::vector<BoundCall> calls;                                        // from files; run first, in order
    std::vector<std::function<void(const PointerEventData&)>> callbacks; // from code; not saved or copied
};

class EventTrigger : public Component, public PointerHandler {
public:
    std::vector<EventTriggerEntry> entries;

    // The first entry of the kind, made when there is none.
    EventTriggerEntry& entry(PointerEventKind kind);
    void add(PointerEventKind kind, std::function<void(const PointerEventData&)> callback);

    void onPointerDown(const PointerEventData& data) override { fire(PointerEventKind::PointerDown, data); }
    void onDrag(const PointerEventData& data) override { fire(PointerEventKind::Drag, data); }
    void onPointerUp(const PointerEventData& data) override { fire(PointerEventKind::PointerUp, data); }
    void onPointerClick(const PointerEventData& data) override { fire(PointerEventKind::Click, data); }

private:
    void fire(PointerEventKind kind, const PointerEventData& data);
};

} // namespace sl
