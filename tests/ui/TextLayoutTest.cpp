// Text layout with the UI font: line breaking of Latin and Chinese text, alignment, and the missing-font
// path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextureStore.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace {

using sl::TextAnchor;
using sl::TextLayout;
using sl::TextLayoutParams;

// Tests that need real glyphs share this fixture; a skip in SetUp keeps the test body from running
// when the font is not ready. lay() fills in the parameters and lineText() cuts a line back out of
// the source text.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sl::FontLibrary::instance().ready())
            GTEST_SKIP() << "the UI font is not installed: " << sl::FontLibrary::instance().fontFile();
    }
    // The box is always 400 high, a number the alignment test relies on. A failed layout is
    // reported here, but the result is still returned to the caller.
    static TextLayout lay(std::string_view text, float width, TextAnchor a = TextAnchor::UpperLeft,
                          int px = 20, bool wrap = true) {
        TextLayout out;
        TextLayoutParams p;
        p.pixelSize = px;
        p.box = {width, 400.0f};
        p.alignment = a;
        p.wrap = wrap;
        EXPECT_TRUE(sl::layoutText(text, p, out));
        return out;
    }
    // begin and end are byte offsets into the text that was laid out, with end exclusive, so s
    // must be that same text.
    static std::string lineText(std::string_view s, const sl::TextLine& l) {
        return std::string(s.substr(l.begin, l.end - l.begin));
    }
};

TEST_F(TextLayoutTest, EnglishWrapsAtSpacesWithinTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const TextLayout one = lay(text, 10000.0f);
    ASSERT_EQ(one.lines.size(), 1u);
    const float full = one.lines[0].width;
    // Makes sure the text really is too long for the 150 wide box used next.
    EXPECT_GT(full, 200.0f);

    const TextLayout wrapped = lay(text, 150.0f);
    ASSERT_GE(wrapped.lines.size(), 3u);
    std::string joined;
    for (const auto& l : wrapped.lines) {
        EXPECT_LE(l.width, 150.0f + 0.01f);
        const std::string t = lineText(text, l);
        EXPECT_FALSE(t.empty());
        // The space at a break belongs to neither line, so joining the lines with single spaces
        // must give the original text again.
        EXPECT_NE(t.front(), ' ');
        EXPECT_NE(t.back(), ' ');
        joined += (joined.empty() ? "" : " ") + t;
    }
    EXPECT_EQ(joined, text) << "words are kept whole and only spaces are dropped at the breaks";
    // Narrower boxes never give fewer lines.
    EXPECT_GE(lay(text, 90.0f).lines.size(), wrapped.lines.size());

    // Without wrapping the same box keeps one line (overflowing).
    EXPECT_EQ(lay(text, 150.0f, TextAnchor::UpperLeft, 20, false).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AdvanceGrowsWithEveryCharacterAndWithTheSize) {
    const std::string en = "Stuntlane";
    float last = 0.0f;
    for (size_t n = 1; n <= en.size(); ++n) {
        const float w = lay(en.substr(0, n), 10000.0f).lines[0].width;
        EXPECT_GT(w, last) << n;
        last = w;
    }
    // last now holds the width of the whole word at 20 pixels. Twice the size should give about
    // twice the width; 1.8 leaves room for advances that do not scale exactly.
    EXPECT_GT(lay(en, 10000.0f, TextAnchor::UpperLeft, 40).lines[0].width, 1.8f * last);
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersAndKeepsPunctuationOffTheLineStart) {
    const std::string text = "关卡尚未解锁，请先完成之前的关卡。恭喜完成！";
    const TextLayout one = lay(text, 10000.0f);
    ASSERT_EQ(one.lines.size(), 1u);
    // Full-width characters: every one advances the same, so 22 of them take 22 advances of one.
    const float perChar = lay("关", 10000.0f).lines[0].width;
    // A full-width character advances by about the pixel size, which is 20 by default in lay().
    EXPECT_NEAR(perChar, 20.0f, 2.0f);
    EXPECT_NEAR(one.lines[0].width, 22.0f * perChar, 1.0f);

    // Six characters a line would put the comma first on the second line, and eleven the full stop.
    for (const float chars : {5.5f, 6.5f, 11.5f}) {
        // With 6.5, six characters fit and the comma is the seventh. It may neither start the
        // second line nor stick out of the first, so the first line has to end after the fifth
        // character at the latest.
        const float width = chars * perChar;
        const TextLayout wrapped = lay(text, width);
        // Only a lower bound, cut to a whole number: 22 / 5.5 gives 4 and 22 / 6.5 gives 3. Lines
        // that end early to keep punctuation in place may add more.
        EXPECT_GE(wrapped.lines.size(), static_cast<size_t>(22.0f / chars)) << chars;
        std::string joined;
        for (const auto& l : wrapped.lines) {
            EXPECT_LE(l.width, width + 0.01f);
            const std::string t = lineText(text, l);
            ASSERT_FALSE(t.empty());
            // rfind with position 0 can match only at the very start, so it returns 0 when the
            // line begins with the mark and npos otherwise.
            for (const char* mark : {"，", "。", "！"})
                EXPECT_NE(t.rfind(mark, 0), 0u) << "a line starts with " << mark << ": " << t;
            joined += t;
        }
        EXPECT_EQ(joined, text) << "nothing lost at the breaks";
    }
}

TEST_F(TextLayoutTest, MixedTextLineFeedsAndLongWords) {
    const std::string mixed = "关卡12 Level 12";
    EXPECT_EQ(lay(mixed, 10000.0f).lines.size(), 1u);
    // Explicit line feeds, an empty line included.
    const TextLayout feeds = lay("一\n二\n\n三", 10000.0f);
    ASSERT_EQ(feeds.lines.size(), 4u);
    // The empty line has no width but still counts as a line, so the last character sits on the
    // fourth baseline.
    EXPECT_EQ(feeds.lines[2].width, 0.0f);
    // y grows upwards: later lines have smaller baselines.
    EXPECT_LT(feeds.lines[3].baseline, feeds.lines[0].baseline);
    EXPECT_NEAR(feeds.lines[0].baseline - feeds.lines[1].baseline, feeds.lineHeight, 1.0f);
    // A word wider than the box is cut between its letters, each piece within the width.
    const TextLayout cut = lay("Supercalifragilistic", 60.0f);
    EXPECT_GE(cut.lines.size(), 2u);
    for (const auto& l : cut.lines)
        EXPECT_LE(l.width, 60.0f + 0.01f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheBox) {
    const float boxW = 300.0f, boxH = 400.0f;
    struct Case {
        TextAnchor anchor;
        float expectedLeft; // of the line, as a share of the free width
        int vertical;       // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0.0f, 0},
                          {TextAnchor::MiddleCenter, 0.5f, 1},
                          {TextAnchor::LowerRight, 1.0f, 2},
                          {TextAnchor::UpperCenter, 0.5f, 0},
                          {TextAnchor::LowerLeft, 0.0f, 2}};
    for (const Case& c : cases) {
        const TextLayout l = lay("Hello", boxW, c.anchor);
        ASSERT_EQ(l.lines.size(), 1u);
        ASSERT_FALSE(l.glyphs.empty());
        const float free = boxW - l.lines[0].width;
        // The first glyph's ink starts a little right of the pen (its bearing).
        EXPECT_NEAR(l.glyphs.front().min.x, c.expectedLeft * free, 4.0f) << static_cast<int>(c.anchor);
        // Estimates the line's extent from the 20 pixel size: 16 above the baseline and 6 below.
        // Centred in the 400 high box, the baseline should therefore be near 195, as the middle of
        // that extent lies 5 above it.
        const float top = l.lines[0].baseline + 0.8f * 20.0f; // about an ascender above the baseline
        const float bottom = l.lines[0].baseline - 0.3f * 20.0f;
        const float expected[] = {boxH, 0.5f * boxH, 0.0f};
        const float measured[] = {top, 0.5f * (top + bottom), bottom};
        // vertical picks the same edge from both arrays; the tolerance covers the estimated
        // ascender and descender.
        EXPECT_NEAR(measured[c.vertical], expected[c.vertical], 6.0f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, GlyphsComeFromTheAtlasTexture) {
    const TextLayout l = lay("A中", 1000.0f, TextAnchor::UpperLeft, 32);
    ASSERT_EQ(l.glyphs.size(), 2u);
    const sl::TextureData* atlas = sl::TextureStore::instance().get(l.atlas);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->channels, 1);
    for (const auto& g : l.glyphs) {
        EXPECT_GT(g.max.x, g.min.x);
        EXPECT_GT(g.max.y, g.min.y);
        // The uv box holds ink.
        const int x0 = static_cast<int>(g.uv.x * atlas->width), y0 = static_cast<int>(g.uv.y * atlas->height);
        // uv holds the minimum corner in x, y and the maximum in z, w as fractions of the atlas,
        // so scaling by its size gives texels. The check below expects one texel per layout unit
        // across the glyph.
        const int x1 = static_cast<int>(g.uv.z * atlas->width), y1 = static_cast<int>(g.uv.w * atlas->height);
        EXPECT_NEAR(static_cast<float>(x1 - x0), g.max.x - g.min.x, 0.5f);
        // Counts texels above half intensity. If the uv corners were swapped, the loops would not
        // run and the count would stay 0.
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += atlas->pixels[static_cast<size_t>(y) * atlas->width + x] > 128;
        EXPECT_GT(ink, 10);
    }
}

// Uses no fixture, so it runs even where the UI font is not installed.
TEST(TextLayoutNoFont, MissingFontLogsOnceAndDrawsNothing) {
    sl::FontLibrary& fonts = sl::FontLibrary::instance();
    // The font library is shared by all tests in the process, so the path is put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    const std::string saved = fonts.fontFile();
    fonts.setFontFile("/nonexistent/font.ttc");
    {
        sl::LogCapture log;
        TextLayout out;
        TextLayoutParams p;
        p.box = {100, 100};
        EXPECT_FALSE(sl::layoutText("Hello 你好", p, out));
        EXPECT_TRUE(out.glyphs.empty());
        // A second layout with the same missing font must fail too, but without adding another log
        // line.
        EXPECT_FALSE(sl::layoutText("Hello again", p, out));
        int said = 0;
        for (const auto& line : log.lines())
            said += line.category == "ui" && line.text.find("/nonexistent/font.ttc") != std::string::npos;
        EXPECT_EQ(said, 1);
    }
    fonts.setFontFile(saved);
}

} // namespace
