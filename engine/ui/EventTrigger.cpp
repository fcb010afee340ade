#include "engine/ui/EventTrigger.h"

#include "engine/scene/SceneObject.h"

namespace sl {

EventTriggerEntry& EventTrigger::entry(PointerEventKind kind) {
    for (EventTriggerEntry& e : entries)
        if (e.kind == kind)
            return e;
    entries.push_back(EventTriggerEntry{kind, {}, {}});
    return entries.back();
}

void EventTrigger::add(PointerEventKind kind, std::function<void(const PointerEventData&)> callback) {
    entry(kind).callbacks.push_back(std::move(callback));
}

void EventTrigger::fire(PointerEventKind kind, const PointerEventData& data) {
    // Entries may be added while they run: walk by index over those there at the start, and copy each
    // callback before calling it.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].kind != kind)
            continue;
        const size_t calls = entries[i].calls.size();
        for (size_t k = 0; k < calls && i < entries.size() && k < entries[i].calls.size(); ++k)
            invokeBoundCall(entries[i].calls[k], *this, "event trigger");
        const size_t callbacks = i < entries.size() ? entries[i].callbacks.size() : 0;
        for (size_t k = 0; k < callbacks && i < entries.size() && k < entries[i].callbacks.size(); ++k) {
            auto cb = entries[i].callbacks[k];
            if (cb)
                cb(data);
        }
    }
}

} // namespace sl
