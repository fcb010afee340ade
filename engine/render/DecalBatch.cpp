/*
 * Keeps a bounded set of decals, fades them over time and hands them to the renderer with their
 * texture. When the set is full, new decals overwrite the oldest slots in turn.
 */
#include "engine/render/DecalBatch.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/TextureFiles.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "RenderRegistry.h"

namespace sl {

DecalBatch::~DecalBatch() { registry::remove(RenderRegistry::instance().decalBatches, this); }
void DecalBatch::onEnable() { registry::add(RenderRegistry::instance().decalBatches, this); }
void DecalBatch::onDisable() { registry::remove(RenderRegistry::instance().decalBatches, this); }

void DecalBatch::onFrame() {
    if (fadePerSecond <= 0.0f)
        return;
    // A decal faded to zero alpha keeps its slot until add overwrites it or clear empties the
    // list.
    const float step = fadePerSecond * time().delta();
    for (Decal& d : decals)
        d.color.a = std::max(0.0f, d.color.a - step);
}

int DecalBatch::add(const Decal& decal) {
    const size_t cap = static_cast<size_t>(std::max(1, capacity));
    if (decals.capacity() < cap && decals.size() < cap)
        decals.reserve(cap);
    if (decals.size() < cap) {
        decals.push_back(decal);
        return static_cast<int>(decals.size() - 1);
    }
    if (decals.size() > cap) // capacity was lowered: drop the rest
        decals.resize(cap);
    // The modulo wraps the cursor and also brings it back in range after capacity was lowered.
    // With capacity 3, the fourth add writes slot 0 and the fifth slot 1.
    next_ %= cap;
    decals[next_] = decal;
    return static_cast<int>(next_++);
}

void DecalBatch::clear() {
    decals.clear();
    next_ = 0;
}

DecalList DecalBatch::decalList() {
    if (texture != resolvedTexture_) {
        // Remembered before loading, so a texture that fails is reported once and not retried
        // until the name changes.
        resolvedTexture_ = texture;
        textureId_ = 0;
        if (!texture.empty()) {
            auto r = loadTexture(texture);
            if (r)
                textureId_ = *r;
            else
                SL_LOG_ERROR("render", "object '" << object().path() << "', DecalBatch field 'texture': " << r.error());
        }
    }
    return DecalList{&decals, textureId_, glm::vec4(textureOffset, textureScale)};
}

} // namespace sl
