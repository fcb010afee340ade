#pragma once
// Small helpers the menu screens share: showing and hiding scene-set objects that may be missing, setting a
// text that may be missing, and the store.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"

namespace game {

inline void setShown(const sl::Ref<sl::SceneObject>& o, bool shown) {
    if (sl::SceneObject* p = o.get())
        p->setActive(shown);
}

inline void setText(const sl::Ref<sl::Text>& t, std::string s) {
    if (sl::Text* p = t.get())
        p->text = std::move(s);
}

inline sl::SettingsStore& store() { return sl::Runtime::current().store(); }

} // namespace game
