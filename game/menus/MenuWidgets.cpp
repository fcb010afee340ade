/*
 * Supplies small components that tie menu objects to the store, the localization manager and the
 * back key, and that strip vehicles down to display models. Each works alone and shares no state
 * with the others.
 */
#include "game/menus/MenuWidgets.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/MenuUtil.h"

namespace game {

void CashLabel::onFrame() {
    if (sl::Text* t = object().findComponent<sl::Text>()) {
        std::string shown = prefix + std::to_string(store().getInt(keys::Cash));
        // Assigning only on a change leaves the Text untouched in the frames where the cash stays
        // the same.
        if (shown != t->text)
            t->text = std::move(shown);
    }
}

void LanguageToggle::Toggle() {
    LocalizationManager& m = LocalizationManager::GetInstance();
    // Any language other than Chinese switches to Chinese.
    m.setLang(m.language == LocalizationManager::chinese ? LocalizationManager::english : LocalizationManager::chinese);
}

namespace {
// Walks the whole subtree and compares exact registered type names, so a misspelt name simply
// matches nothing.
void switchOff(sl::SceneObject& o, const std::vector<std::string>& types) {
    for (const auto& c : o.components())
        for (const std::string& t : types)
            if (c->typeName() == t)
                c->setEnabled(false);
    for (sl::Transform* child : o.transform().children())
        switchOff(child->object(), types);
}
} // namespace

void BackKey::onFrame() {
    if (!runtime().input().keyDown(sl::key::Escape))
        return;
    // Runs the bound calls in list order.
    for (size_t i = 0; i < onBack.size(); ++i)
        sl::invokeBoundCall(onBack[i], *this, "back key");
}

void DisplayOnly::onCreate() {
    // Starts at the children, so components on this object itself stay enabled, even when their
    // type is listed.
    for (sl::Transform* child : transform().children())
        switchOff(child->object(), components);
}

void registerMenuWidgets(sl::TypeRegistry& r) {
    r.component<CashLabel>("CashLabel").field("prefix", &CashLabel::prefix);
    r.component<LanguageToggle>("LanguageToggle").method("Toggle", &LanguageToggle::Toggle);
    r.component<BackKey>("BackKey").field("onBack", &BackKey::onBack);
    r.component<DisplayOnly>("DisplayOnly").field("components", &DisplayOnly::components, "type names");
}

} // namespace game
