/*
 * Looks up a widget's text by key on creation and every frame, so a language switch or a changed
 * key shows up without any notification.
 */
#include "game/localization/LocalizationText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"

namespace game {

void LocalizationText::apply() {
    sl::Text* text = object().findComponent<sl::Text>();
    if (!text)
        return;
    auto value = LocalizationManager::GetInstance().GetValue(key);
    if (!value)
        return;
    // GetValue returned a copy, so moving out of it leaves the table untouched.
    std::string shown = expandLineBreaks(std::move(*value));
    if (shown != text->text) // assigning only on a change keeps the text's layout
        text->text = std::move(shown);
}

void LocalizationText::onCreate() { apply(); }

void LocalizationText::onFrame() { apply(); }

} // namespace game
