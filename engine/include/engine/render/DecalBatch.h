#pragma once
// Many flat marks laid on surfaces (skid marks, tyre tracks, painted lines) drawn in one instanced call. They
// are not scene objects and not physics objects: a decal is a position, a normal, a direction, a size and a
// colour in a list. The list is a ring of `capacity` entries: once full, a new decal replaces the oldest, so a
// long run never grows memory.
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace sl {

class DecalBatch : public Component {
public:
    std::string texture;              // resource path of the mark's picture, or empty for plain colour
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    int capacity = 4096;              // decals kept at most
    float fadePerSecond = 0.0f;       // alpha taken off every decal per second of game time (0 keeps them)
    std::vector<Decal> decals;        // the marks; a scene file can lay some from the start

    ~DecalBatch() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Adds a decal (replacing the oldest when full); returns its index in `decals`.
    int add(const Decal& decal);
    void clear();

    DecalList decalList();

    int registryIndex_ = -1;

private:
    size_t next_ = 0; // where the next decal goes once the ring is full
    TextureId textureId_ = 0;
    std::string resolvedTexture_;
};

} // namespace sl
