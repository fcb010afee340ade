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

// Nine parts: columns x0 | x1 ... x2 | x3 and rows y0 | y1 ... y2 | y3 in the own frame, with the
// picture's u, v split at border / picture size. When the rectangle is smaller than the two borders
// together, both borders shrink by the same factor so the corners still meet. A horizontal fill keeps the
// full-size slices and cuts them at the filled width (the end caps are then clipped, not squashed).
void Image::appendSliced(std::vector<Quad>& out, const UiRect& r, const glm::vec4& c, TextureId tex, float fill) {
    const TextureData* t = TextureStore::instance().get(tex);
    const glm::vec2 texSize = t ? glm::vec2(t->width, t->height) : glm::vec2(1.0f);
    const float ppu = slicePixelsPerUnit > 0.0f ? slicePixelsPerUnit : 1.0f;
    glm::vec4 b = glm::max(sliceBorder, glm::vec4(0.0f)) / ppu; // rect units: left, bottom, right, top
    const glm::vec2 size = r.size();
    const float shrinkX = b.x + b.z > size.x && b.x + b.z > 0.0f ? size.x / (b.x + b.z) : 1.0f;
    const float shrinkY = b.y + b.w > size.y && b.y + b.w > 0.0f ? size.y / (b.y + b.w) : 1.0f;
    const float shrink = std::min(shrinkX, shrinkY);
    b *= shrink;
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    const glm::vec4 uvBorder = glm::max(sliceBorder, glm::vec4(0.0f)) / glm::vec4(texSize, texSize);
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    const float cutX = r.min.x + fill * size.x;
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] <= ys[row])
            continue;
        for (int col = 0; col < 3; ++col) {
            float x0 = xs[col], x1 = xs[col + 1];
            if (x1 <= x0 || x0 >= cutX)
                continue;
            float u0 = us[col], u1 = us[col + 1];
            if (x1 > cutX) {
                u1 = u0 + (u1 - u0) * (cutX - x0) / (x1 - x0);
                x1 = cutX;
            }
            out.push_back(placeQuad(UiRect{{x0, ys[row]}, {x1, ys[row + 1]}}, {u0, vs[row], u1, vs[row + 1]}, c, tex));
        }
    }
}

void Image::appendQuads(std::vector<Quad>& out, float canvasScale) {
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f)
        return;
    UiRect r = placement().rect;
    const bool sliced = sliceBorder != glm::vec4(0.0f) &&
                        (fillMethod == FillMethod::None || (fillMethod == FillMethod::Horizontal && fillOrigin == 0));
    if (sliced) {
        if (const TextureId tex = texture()) {
            const float f = fillMethod == FillMethod::None ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
            if (f > 0.0f)
                appendSliced(out, r, c, tex, f);
            return;
        }
    }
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
