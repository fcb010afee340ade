/*
 * Gives UI images a way to turn a picture name into a texture: the store first, then a file load.
 */
#include "engine/window/UiPictures.h"

#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/TextureFiles.h"
#include "engine/ui/Image.h"

namespace sl {

void installUiPictureLoader() {
    Image::setPictureResolver([](const std::string& name) -> TextureId {
        static std::unordered_set<std::string> failed;
        if (name.empty())
            return 0;
        if (const TextureId id = TextureStore::instance().findByName(name))
            return id;
        if (failed.count(name))
            return 0;
        auto r = loadTexture(name);
        if (r)
            return *r;
        // Remembered for the rest of the process, so a bad name is loaded and logged once.
        failed.insert(name);
        SL_LOG_ERROR("ui", r.error());
        return 0;
    });
}

} // namespace sl
