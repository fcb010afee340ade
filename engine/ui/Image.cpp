#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {
Image::PictureResolver& resolver() {
    static Image::PictureResolver r;
    return r;
}
} // namespace

void Image::setPictureResolver(PictureResolver r) {
    resolver() = std::move(r);
}

void Image::setPicture(std::string name) {
    picture = std::move(name);
    codeTexture_ = 0;
    resolved_ = false;
}

void Image::setTexture(TextureId id) {
    codeTexture_ = id;
    resolved_ = false;
}

TextureId Image::texture() {
    if (codeTexture_)
        return codeTexture_;
    if (picture.empty())
        return 0;
    TextureStore& store = TextureStore::instance();
    // Look again when the name changed, or when it was missing and textures have been added since.
    if (!resolved_ || picture != resolvedName_ ||
        (resolvedTexture_ == 0 && store.size() != storeSizeAtLookup_)) {
        resolvedName_ = picture;
        resolvedTexture_ = resolver() ? resolver()(picture) : store.findByName(picture);
        storeSizeAtLookup_ = store.size();
        resolved_ = true;
        if (resolvedTexture_ == 0 && !warned_) {
            warned_ = true;
            SL_LOG_WARN("ui", "image '" << object().path() << "': picture '" << picture
                                        << "' is not loaded; drawn in its plain colour");
        }
    }
    return resolvedTexture_;
}

void Image::appendQuads(std::vector<Quad>& out, float canvasScale) {
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f)
        return;
    UiRect r = placement().rect;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const glm::vec2 size = r.size();
    float sweep = 360.0f, start = 0.0f;
    switch (fillMethod) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        if (f <= 0.0f)
            return;
        if (fillOrigin == 1) {
            r.min.x = r.max.x - f * size.x;
            uv.x = 1.0f - f;
        } else {
            r.max.x = r.min.x + f * size.x;
            uv.z = f;
        }
        break;
    case FillMethod::Vertical:
        if (f <= 0.0f)
            return;
        if (fillOrigin == 1) {
            r.min.y = r.max.y - f * size.y;
            uv.y = 1.0f - f;
        } else {
            r.max.y = r.min.y + f * size.y;
            uv.w = f;
        }
        break;
    case FillMethod::Radial: {
        if (f <= 0.0f)
            return;
        // Where the sector starts, counter-clockwise from the +x axis: bottom, right, top, left.
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        start = kStart[std::clamp(fillOrigin, 0, 3)];
        sweep = (fillClockwise ? -360.0f : 360.0f) * f;
        break;
    }
    }
    Quad q = placeQuad(r, uv, c, texture());
    if (fillMethod == FillMethod::Radial) {
        // A mirrored placement turns the other way on screen.
        const bool mirrored = glm::determinant(placement().toScreen.linear) < 0.0f;
        q.fillStartDegrees = mirrored ? 180.0f - start : start;
        q.fillSweepDegrees = mirrored ? -sweep : sweep;
    }
    out.push_back(q);
}

} // namespace sl
