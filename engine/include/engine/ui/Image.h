#pragma once
// A picture (or a plain colour) filling the object's rectangle, optionally only in part: a fill amount of
// 0 ... 1 along the width, the height, or around the centre. A picture with slice borders is drawn in nine
// parts so that its corners keep their size at any rectangle size (rounded panels and buttons): the corners
// are drawn unstretched, the edges stretch along one axis and the middle along both.
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace sl {

enum class FillMethod {
    None,       // the whole picture; the fill amount is not used
    Horizontal, // fill origin 0: from the left edge, 1: from the right edge
    Vertical,   // fill origin 0: from the bottom edge, 1: from the top edge
    Radial,     // around the centre; fill origin 0: from the bottom, 1: right, 2: top, 3: left
};

class Image : public Graphic {
public:
    std::string picture; // texture name; empty draws the plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;   // 0 ... 1 (held to it when drawn)
    int fillOrigin = 0;        // see FillMethod
    bool fillClockwise = true; // radial fill direction
    // Slice borders in picture pixels: left, bottom, right, top. All 0: the picture stretches as one piece.
    // Used with FillMethod::None and Horizontal (a bar that fills with its rounded ends kept).
    glm::vec4 sliceBorder{0.0f};
    float slicePixelsPerUnit = 1.0f; // picture pixels per rect unit for the borders (2: half-size corners)

    // Shows another picture by name.
    void setPicture(std::string name);
    // Shows a texture made in code; it stays until setPicture() names another picture.
    void setTexture(TextureId id);
    // The texture drawn now (0: plain colour). A named picture not (yet) in the TextureStore draws plain,
    // said once in the log; the name is looked up again when textures are added.
    TextureId texture();

    void appendQuads(std::vector<Quad>& out, float canvasScale) override;

    // How picture names become textures; by default the TextureStore name. The resource loader can install
    // one that loads pictures on first use. Null restores the default.
    using PictureResolver = std::function<TextureId(const std::string& name)>;
    static void setPictureResolver(PictureResolver resolver);

private:
    void appendSliced(std::vector<Quad>& out, const UiRect& r, const glm::vec4& c, TextureId tex, float fill);
    std::string resolvedName_;
    TextureId resolvedTexture_ = 0;
    TextureId codeTexture_ = 0;
    size_t storeSizeAtLookup_ = 0;
    bool resolved_ = false;
    bool warned_ = false;
};

} // namespace sl
