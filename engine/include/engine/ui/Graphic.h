#pragma once
// What a UI element draws (Image, Text): a colour, whether it takes the pointer, and its quads.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ImmediateLayer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sl {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};     // RGBA 0 ... 1, multiplies the picture
    bool raycastTarget = true; // the pointer can hit it (also when fully transparent)

    // A second colour factor owned by the widget that drives this graphic (a button's normal/pressed tint),
    // so the scene's colour stays as it was set.
    void setTint(const glm::vec4& tint) { tint_ = tint; }
    const glm::vec4& tint() const { return tint_; }
    glm::vec4 drawColor() const { return color * tint_; }

    // The placement of the last layout (set by the canvas walk).
    const UiPlacement& placement() const { return placement_; }
    void setPlacement(const UiPlacement& p) { placement_ = p; }

    // Appends the quads of this graphic for its current placement; `canvasScale` is pixels per rect unit.
    virtual void appendQuads(std::vector<Quad>& out, float canvasScale) = 0;

protected:
    // A quad covering `local` (a rectangle in the own frame) as placed on screen.
    Quad placeQuad(const UiRect& local, const glm::vec4& uv, const glm::vec4& quadColor,
                   TextureId texture) const;

private:
    glm::vec4 tint_{1.0f};
    UiPlacement placement_;
};

} // namespace sl
