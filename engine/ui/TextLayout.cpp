#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/FontLibrary.h"

namespace sl {

namespace {

// Decodes the code point starting at byte `i`; malformed bytes read as U+FFFD, one byte each.
uint32_t decodeAt(std::string_view s, size_t i, size_t* length = nullptr) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    uint32_t c = 0xFFFD;
    size_t n = 1;
    auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        c = b0;
    } else if ((b0 & 0xE0) == 0xC0 && cont(i + 1)) {
        c = ((b0 & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
        n = 2;
    } else if ((b0 & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        c = ((b0 & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        n = 3;
    } else if ((b0 & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        c = ((b0 & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
            (byte(i + 3) & 0x3Fu);
        n = 4;
    }
    if (length)
        *length = n;
    return c;
}

// The code point that ends just before byte `i` (i > 0).
uint32_t decodeBefore(std::string_view s, size_t i) {
    size_t k = i - 1;
    while (k > 0 && i - k < 4 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        --k;
    return decodeAt(s, k);
}

// Break opportunities follow these; a no-break space (U+00A0) is not one of them.
bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Closing punctuation never starts a line; opening punctuation never ends one.
constexpr std::u32string_view kClosing = U",.!?:;)]}%、。，．！？：；）」』】〉》〕”’…·ー々｝］";
constexpr std::u32string_view kOpening = U"([{$（「『【〈《〔“‘｛［";

bool noBreakBefore(uint32_t c) {
    return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}
bool noBreakAfter(uint32_t c) {
    return kOpening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// A line may start at the character at byte `i` (not the first of its paragraph).
bool breakAllowedBefore(std::string_view s, size_t i) {
    const uint32_t cur = decodeAt(s, i);
    const uint32_t prev = decodeBefore(s, i);
    if (isSpace(cur))
        return false; // spaces stay at the end of the line they follow
    if (isSpace(prev))
        return true;
    if (!isCjkCodepoint(prev) && !isCjkCodepoint(cur))
        return false;
    return !noBreakBefore(cur) && !noBreakAfter(prev);
}

struct Scratch {
    std::vector<ShapedGlyph> shaped;
    std::vector<uint8_t> breakBefore; // per shaped glyph
    struct Range {
        size_t first, last; // shaped glyphs [first, last)
        uint32_t byteEnd;   // end of the line's bytes before trimming
    };
    std::vector<Range> ranges;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

} // namespace

bool isCjkCodepoint(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || // radicals, CJK punctuation, kana, bopomofo, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

void TextLayout::clear() {
    glyphs.clear();
    lines.clear();
    atlas = 0;
    atlasGeneration = 0;
    lineHeight = 0.0f;
    extent = glm::vec2(0.0f);
}

namespace {

bool layoutOnce(std::string_view text, const TextLayoutParams& p, TextLayout& out) {
    out.clear();
    FontLibrary& fonts = FontLibrary::instance();
    if (!fonts.ready() || p.pixelSize <= 0)
        return fonts.ready();
    const int px = std::clamp(p.pixelSize, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    const FontMetrics m = fonts.metrics(px);
    out.lineHeight = m.lineHeight * p.lineSpacing;
    out.atlas = fonts.atlas().texture();
    out.atlasGeneration = fonts.atlas().generation();

    Scratch& sc = scratch();
    sc.shaped.clear();
    sc.breakBefore.clear();
    sc.ranges.clear();

    // 1. Shape paragraph by paragraph and cut each into lines.
    const float maxWidth = p.wrap ? p.box.x : INFINITY;
    size_t paraBegin = 0;
    while (paraBegin <= text.size()) {
        size_t paraEnd = text.find('\n', paraBegin);
        if (paraEnd == std::string_view::npos)
            paraEnd = text.size();
        size_t contentEnd = paraEnd;
        if (contentEnd > paraBegin && text[contentEnd - 1] == '\r')
            --contentEnd;

        const size_t first = sc.shaped.size();
        fonts.shape(text, paraBegin, contentEnd, px, sc.shaped);
        const size_t last = sc.shaped.size();
        for (size_t g = first; g < last; ++g) {
            const uint32_t c = sc.shaped[g].cluster;
            const bool clusterStart = g == first || sc.shaped[g - 1].cluster != c;
            sc.breakBefore.push_back(clusterStart && c > paraBegin && breakAllowedBefore(text, c));
        }

        // Greedy filling: take glyphs while they fit; on overflow break at the last opportunity on the line,
        // or right before the overflowing glyph when the line has none.
        size_t lineStart = first;
        size_t lastBreak = first; // == lineStart: none on this line yet
        float pen = 0.0f;
        for (size_t g = first; g < last; ++g) {
            if (g > lineStart && sc.breakBefore[g])
                lastBreak = g;
            const float adv = sc.shaped[g].advance;
            const bool blank = isSpace(decodeAt(text, sc.shaped[g].cluster));
            while (!blank && g > lineStart && pen + adv > maxWidth + 0.01f) {
                const size_t cut = lastBreak > lineStart ? lastBreak : g;
                sc.ranges.push_back({lineStart, cut, sc.shaped[cut].cluster});
                lineStart = cut;
                lastBreak = cut;
                pen = 0.0f;
                for (size_t k = cut; k < g; ++k)
                    pen += sc.shaped[k].advance;
            }
            pen += adv;
        }
        sc.ranges.push_back({lineStart, last, static_cast<uint32_t>(contentEnd)});
        // A paragraph that is empty still takes a line; the ranges above cover that (first == last).
        if (paraEnd == text.size())
            break;
        paraBegin = paraEnd + 1;
    }

    // 2. Line widths without trailing spaces.
    out.lines.reserve(sc.ranges.size());
    float widest = 0.0f;
    for (const auto& r : sc.ranges) {
        size_t trimmed = r.last;
        while (trimmed > r.first && isSpace(decodeAt(text, sc.shaped[trimmed - 1].cluster)))
            --trimmed;
        TextLine line;
        float w = 0.0f;
        for (size_t g = r.first; g < trimmed; ++g)
            w += sc.shaped[g].advance;
        line.width = w;
        line.begin = r.first < r.last ? sc.shaped[r.first].cluster : r.byteEnd;
        line.end = trimmed < r.last ? sc.shaped[trimmed].cluster : r.byteEnd;
        if (trimmed == r.first)
            line.end = line.begin;
        widest = std::max(widest, w);
        out.lines.push_back(line);
    }
    const float totalHeight = static_cast<float>(out.lines.size()) * out.lineHeight;
    out.extent = {widest, totalHeight};

    // 3. Placement. The block of lines is aligned in the box; each line within the box width.
    const int anchor = static_cast<int>(p.alignment);
    const int vertical = anchor / 3, horizontal = anchor % 3;
    float top = p.box.y;
    if (vertical == 1)
        top = 0.5f * p.box.y + 0.5f * totalHeight;
    else if (vertical == 2)
        top = totalHeight;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        line.baseline = std::round(top - m.ascender - static_cast<float>(i) * out.lineHeight);
        float x = 0.0f;
        if (horizontal == 1)
            x = 0.5f * (p.box.x - line.width);
        else if (horizontal == 2)
            x = p.box.x - line.width;
        x = std::round(x);
        const auto& r = sc.ranges[i];
        for (size_t g = r.first; g < r.last; ++g) {
            const ShapedGlyph& sg = sc.shaped[g];
            const AtlasGlyph* ag = fonts.glyph(px, sg.glyph);
            if (ag && ag->slot.width > 0 && ag->slot.height > 0) {
                const float side = static_cast<float>(fonts.atlas().side());
                GlyphQuad q;
                q.min = {std::round(x + sg.offset.x) + ag->bearing.x,
                         line.baseline + sg.offset.y + ag->bearing.y - static_cast<float>(ag->slot.height)};
                q.max = q.min + glm::vec2(ag->slot.width, ag->slot.height);
                q.uv = {ag->slot.x / side, ag->slot.y / side, (ag->slot.x + ag->slot.width) / side,
                        (ag->slot.y + ag->slot.height) / side};
                out.glyphs.push_back(q);
            }
            x += sg.advance;
        }
    }
    return true;
}

} // namespace

bool layoutText(std::string_view utf8, const TextLayoutParams& params, TextLayout& out) {
    const uint64_t generation = FontLibrary::instance().atlas().generation();
    bool ok = layoutOnce(utf8, params, out);
    // The atlas grew or emptied while the glyphs were placed: the earlier uvs are stale, place them again.
    if (ok && FontLibrary::instance().atlas().generation() != generation)
        ok = layoutOnce(utf8, params, out);
    return ok;
}

} // namespace sl
