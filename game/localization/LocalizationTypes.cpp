/*
 * Makes the two localized widgets known to the type registry under string names, with the fields
 * that can be set on them; the private apply methods are not registered.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/localization/LocalizationImage.h"
#include "game/localization/LocalizationText.h"

namespace game {

void registerLocalizationTypes(sl::TypeRegistry& r) {
    r.component<LocalizationText>("LocalizationText").field("key", &LocalizationText::key, "text table key");
    r.component<LocalizationImage>("LocalizationImage")
        .field("key", &LocalizationImage::key, "language last applied")
        .field("zh", &LocalizationImage::zh, "picture resource path")
        .field("en", &LocalizationImage::en, "picture resource path");
}

} // namespace game
