/*
 * Loads one font file on first use, shapes UTF-8 text with HarfBuzz and rasterises glyphs with
 * FreeType into the glyph atlas. Text layout asks for metrics, shape and glyph at one pixel size;
 * each of these goes through ready(), which tries to load a given font setting once. Rasterised
 * glyphs are remembered by size and index, but only for the atlas generation they were placed in,
 * because a grown or emptied atlas makes their slots meaningless.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/core/Log.h"

#ifndef SL_UI_DEFAULT_FONT
#define SL_UI_DEFAULT_FONT ""
#endif

namespace sl {

struct FontLibrary::Impl {
    std::vector<unsigned char> bytes; // the font file; FreeType and HarfBuzz read from it in place
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    int faceSize = 0; // pixel size FreeType is set to
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::unordered_map<int, hb_font_t*> fonts;       // by pixel size
    std::unordered_map<uint64_t, AtlasGlyph> glyphs; // by (pixel size << 32 | glyph index)
    uint64_t glyphsGeneration = 0;                   // atlas generation the glyph table belongs to

    // Release runs from user to used: sized fonts before their HarfBuzz face, that face before its
    // blob, the FreeType face before its library. The bytes go last, since members are destroyed
    // after this body. The null checks let a half-built Impl from a failed load be destroyed too.
    ~Impl() {
        for (auto& [size, font] : fonts)
            hb_font_destroy(font);
        if (buffer)
            hb_buffer_destroy(buffer);
        if (hbFace)
            hb_face_destroy(hbFace);
        if (blob)
            hb_blob_destroy(blob);
        if (face)
            FT_Done_Face(face);
        if (ft)
            FT_Done_FreeType(ft);
    }

    // Creates the font for a size on first request and keeps it; the table owns it, so callers
    // must not destroy it. At 16 pixels the scale is 1024, so a returned advance of 1024 means 16
    // pixels.
    hb_font_t* font(int pixelSize) {
        auto it = fonts.find(pixelSize);
        if (it != fonts.end())
            return it->second;
        hb_font_t* f = hb_font_create(hbFace);
        // Positions come back in 1/64 pixel.
        hb_font_set_scale(f, pixelSize * 64, pixelSize * 64);
        hb_font_set_ppem(f, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
        fonts.emplace(pixelSize, f);
        return f;
    }
};

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : path_(SL_UI_DEFAULT_FONT) {}
FontLibrary::~FontLibrary() = default;

// Clearing the atlas raises its generation, which is what makes texts laid out with the old font
// lay themselves out again even though their own text and size did not change. Resetting tried_
// lets ready() load the new path.
void FontLibrary::setFontFile(std::string path, int faceIndex) {
    unload();
    path_ = std::move(path);
    faceIndex_ = faceIndex;
    tried_ = false;
    atlas_.clear();
}

// Frees the font bytes, faces and glyph table, so pointers handed out by glyph() end here. tried_
// stays as it is: after a load attempt, ready() answers false until setFontFile() is called.
void FontLibrary::unload() {
    impl_.reset();
}

bool FontLibrary::ready() {
    if (impl_)
        return true;
    if (tried_)
        return false;
    // Set before loading, so a font that cannot be read is tried and warned about once, not on
    // every text drawn.
    tried_ = true;
    return load();
}

bool FontLibrary::load() {
    // Built in a local and handed to impl_ only at the end: any early return frees the partial
    // state and leaves ready() false.
    auto impl = std::make_unique<Impl>();
    std::ifstream file(path_, std::ios::binary);
    if (path_.empty() || !file) {
        SL_LOG_WARN("ui", "font file '" << path_ << "' cannot be opened; texts are not drawn");
        return false;
    }
    impl->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (impl->bytes.empty()) {
        SL_LOG_WARN("ui", "font file '" << path_ << "' is empty; texts are not drawn");
        return false;
    }
    if (FT_Init_FreeType(&impl->ft) != 0) {
        SL_LOG_WARN("ui", "FreeType does not start; texts are not drawn");
        return false;
    }
    if (FT_New_Memory_Face(impl->ft, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), faceIndex_,
                           &impl->face) != 0) {
        SL_LOG_WARN("ui", "font file '" << path_ << "' face " << faceIndex_
                                        << " is not a font FreeType reads; "
                                        << "texts are not drawn");
        return false;
    }
    // The blob borrows the bytes without a destroy callback, so they must not be resized from here
    // on. Moving the unique_ptr below does not move them.
    impl->blob =
        hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()),
                       static_cast<unsigned>(impl->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    impl->hbFace = hb_face_create(impl->blob, static_cast<unsigned>(faceIndex_));
    impl->buffer = hb_buffer_create();
    impl->glyphsGeneration = atlas_.generation();
    SL_LOG_INFO("ui", "font '" << impl->face->family_name << "' from " << path_);
    impl_ = std::move(impl);
    return true;
}

// Appends to out without clearing it, so the layout can collect several paragraphs in one vector.
// An empty range or an unloaded font adds nothing.
void FontLibrary::shape(std::string_view utf8, size_t begin, size_t end, int pixelSize,
                        std::vector<ShapedGlyph>& out) {
    if (!ready() || end <= begin)
        return;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    hb_buffer_t* buf = impl_->buffer;
    hb_buffer_clear_contents(buf);
    // The whole text is passed along with the range, so clusters come back as byte offsets into
    // the full text rather than from begin; the layout indexes the text with them directly.
    hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(utf8.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_guess_segment_properties(buf);
    // The layout runs left to right; mixed Chinese and Latin lines are both.
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_shape(impl_->font(pixelSize), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph g;
        g.glyph = info[i].codepoint;
        g.cluster = info[i].cluster;
        g.advance = static_cast<float>(pos[i].x_advance) / 64.0f;
        g.offset = {static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f};
        out.push_back(g);
    }
}

FontMetrics FontLibrary::metrics(int pixelSize) {
    if (!ready())
        return {};
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    hb_font_extents_t e{};
    hb_font_get_h_extents(impl_->font(pixelSize), &e);
    FontMetrics m;
    m.ascender = static_cast<float>(e.ascender) / 64.0f;
    m.descender = static_cast<float>(e.descender) / 64.0f;
    // The descender is negative below the baseline, hence the subtraction: ascender 960, descender
    // -256 and gap 64 give 1280 / 64 = 20 pixels.
    m.lineHeight = static_cast<float>(e.ascender - e.descender + e.line_gap) / 64.0f;
    if (m.lineHeight <= 0.0f) // a font without usable extents: fall back on the size itself
        m = {0.8f * pixelSize, -0.2f * pixelSize, 1.2f * pixelSize};
    return m;
}

// Returns null when the font or glyph cannot be used; failures are not remembered and are tried
// again on the next call. The pointer holds until the table is cleared, which a later call may do.
const AtlasGlyph* FontLibrary::glyph(int pixelSize, uint32_t glyphIndex) {
    if (!ready())
        return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (impl_->glyphsGeneration != atlas_.generation()) {
        impl_->glyphs.clear();
        impl_->glyphsGeneration = atlas_.generation();
    }
    // Size 16 and glyph 5 give 0x1000000005; the halves cannot overlap, as the index has 32 bits.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end())
        return &it->second;

    FT_Face face = impl_->face;
    // The face holds one current size, shared by all requests, so it is switched only when the
    // size differs.
    if (impl_->faceSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return nullptr;
        impl_->faceSize = pixelSize;
    }
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // A blank glyph such as a space has width 0 and passes whatever its pixel mode.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.width > 0)
        return nullptr;

    AtlasGlyph g;
    g.bearing = {static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top)};
    const uint64_t before = atlas_.generation();
    if (!atlas_.add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch, g.slot))
        return nullptr;
    if (atlas_.generation() != before) {
        // Everything placed earlier went with the old contents.
        impl_->glyphs.clear();
        impl_->glyphsGeneration = atlas_.generation();
    }
    // Inserted after the possible clearing above, so the new glyph survives it.
    return &impl_->glyphs.emplace(key, g).first->second;
}

} // namespace sl
