/*
 * Swaps the picture on an object's Image when the game language changes, checking on creation and
 * again every frame.
 */
#include "game/localization/LocalizationImage.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/localization/LocalizationManager.h"

namespace game {

void LocalizationImage::apply() {
    const std::string& language = LocalizationManager::GetInstance().language;
    if (key == language)
        return;
    // Stored before the Image lookup, so the lookup runs once per language change even when no
    // Image is found.
    key = language;
    sl::Image* image = object().findComponent<sl::Image>();
    if (!image)
        return;
    if (language == LocalizationManager::chinese)
        image->setPicture(zh);
    else if (language == LocalizationManager::english)
        image->setPicture(en);
}

void LocalizationImage::onCreate() { apply(); }

void LocalizationImage::onFrame() { apply(); }

} // namespace game
