#include "game/menus/MenuWidgets.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/MenuUtil.h"

namespace game {

void CashLabel::onFrame() {
    if (sl::Text* t = object().findComponent<sl::Text>()) {
        std::string shown = prefix + std::to_string(store().getInt(keys::Cash));
        if (shown != t->text)
            t->text = std::move(shown);
    }
}

void LanguageToggle::Toggle() {
    LocalizationManager& m = LocalizationManager::GetInstance();
    m.setLang(m.language == LocalizationManager::chinese ? LocalizationManager::english : LocalizationManager::chinese);
}

void registerMenuWidgets(sl::TypeRegistry& r) {
    r.component<CashLabel>("CashLabel").field("prefix", &CashLabel::prefix);
    r.component<LanguageToggle>("LanguageToggle").method("Toggle", &LanguageToggle::Toggle);
}

} // namespace game
