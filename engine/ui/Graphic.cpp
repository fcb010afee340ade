#include "engine/ui/Graphic.h"

#include <cmath>

namespace sl {

Quad Graphic::placeQuad(const UiRect& local, const glm::vec4& uv, const glm::vec4& quadColor,
                        TextureId texture) const {
    const UiTransform2D& m = placement_.toScreen;
    // Split the map into a turn and a scale per axis; a mirrored map (negative determinant) is drawn as the
    // turn of the mirrored x axis with the texture flipped left to right.
    const bool mirrored = glm::determinant(m.linear) < 0.0f;
    const glm::vec2 xAxis = mirrored ? -m.linear[0] : m.linear[0];
    Quad q;
    q.position = m.apply(local.center());
    q.size = local.size() * m.axisScale();
    q.pivot = glm::vec2(0.5f);
    q.angleDegrees = (xAxis.x == 0.0f && xAxis.y == 0.0f) ? 0.0f : glm::degrees(std::atan2(xAxis.y, xAxis.x));
    q.color = quadColor;
    q.uv = mirrored ? glm::vec4(uv.z, uv.y, uv.x, uv.w) : uv;
    q.texture = texture;
    return q;
}

} // namespace sl
