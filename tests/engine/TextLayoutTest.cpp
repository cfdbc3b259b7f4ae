/*
 * Checks font metrics, text layout and the cached generator by laying out short strings and
 * reading the characters, lines and vertices that LayoutText fills in. Expected positions are
 * mostly sums of the default font's own metrics, so the text and the expectation are measured
 * alike. Unless a pivot is set, the rectangle is centred on the origin with y pointing up: a width
 * of 400 starts at x = -200. Several tests reuse one TextLayout, so a new layout has to replace
 * what the last one left.
 */
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The size of 20 has to match the default of Advance, or expected widths would be measured at
// another size than the layout.
TextSettings Settings(float width, float height, TextAnchor alignment = TextAnchor::UpperLeft) {
    TextSettings s;
    s.fontSize = 20;
    s.size = {width, height};
    s.alignment = alignment;
    return s;
}

// Adds up plain advances without kerning or rounding, so comparisons hold only while the layout
// moves its pen the same way.
float Advance(std::u32string_view text, int size = 20) {
    float w = 0;
    for (char32_t c : text) w += Font::Default()->Glyph(c, size).advance;
    return w;
}

// Reads four vertices per quad in the order top left, top right, bottom right, bottom left. Shared
// edges must match exactly, and the strict comparisons reject empty or flipped quads.
void ExpectQuadShape(const TextLayout& layout) {
    for (int q = 0; q < layout.QuadCount(); ++q) {
        const Vector2 tl = layout.vertices[4 * q].position, tr = layout.vertices[4 * q + 1].position;
        const Vector2 br = layout.vertices[4 * q + 2].position, bl = layout.vertices[4 * q + 3].position;
        EXPECT_EQ(tl.y, tr.y);
        EXPECT_EQ(bl.y, br.y);
        EXPECT_EQ(tl.x, bl.x);
        EXPECT_EQ(tr.x, br.x);
        EXPECT_GT(tl.y, bl.y) << q;
        EXPECT_GT(tr.x, tl.x) << q;
    }
}

} // namespace

TEST(Font, DefaultFontGivesUnhintedMetrics) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    // 'H' is 1540 of 2048 design units wide; a space has no box.
    EXPECT_NEAR(font->Glyph('H', 100).advance, 1540.0f / 2048 * 100, 1e-3f);
    // Holds because advances grow in proportion to the size; rounding them to whole pixels could
    // break it.
    EXPECT_NEAR(font->Glyph('H', 50).advance * 2, font->Glyph('H', 100).advance, 1e-3f);
    EXPECT_GT(font->Glyph('H', 100).height, 0);
    EXPECT_EQ(font->Glyph(' ', 100).width, 0);
    EXPECT_FALSE(font->Glyph(U'\u4E00', 20).found);
    EXPECT_NEAR(font->Ascent(20) + font->Descent(20), font->LineHeight(20), 0.05f);

    // Created before the loads that fail, so that their errors are in the log counted below.
    testing_support::TestWorld tw;
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::FromMemory({1, 2, 3}, "junk"));
    EXPECT_EQ(tw.CountLog(LogType::Error, "cannot read /nonexistent/font.ttf"), 1);
    EXPECT_EQ(tw.CountLog(LogType::Error, "Font: junk"), 1);
}

TEST(TextLayout, OneQuadPerVisibleCharacterInOrder) {
    TextLayout layout;
    // Of thirteen characters two are spaces and one is a line feed, which leaves ten quads; 't'
    // has index 4 and 'y' index 10.
    LayoutText("Hi  there\nyou", Settings(400, 200), layout);
    ASSERT_EQ(layout.QuadCount(), 10);
    ASSERT_EQ(layout.characters.size(), 13u);
    ExpectQuadShape(layout);
    // Text positions map to quads by skipping spaces and line feeds before them.
    int expected = 0;
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        const char32_t c = layout.visibleText[i];
        EXPECT_EQ(layout.characters[i].quad, c == ' ' || c == '\n' ? -1 : expected++) << i;
    }
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].startCharIndex, 10);
    // Quads run left to right along the line, pen advancing by each glyph's advance.
    const auto& e = layout.characters[4];
    // Spaces have no quad but still move the pen, so 't' starts two space advances after "Hi".
    EXPECT_NEAR(e.cursor.x, -200 + Advance(U"Hi  "), 1e-3f);
    EXPECT_NEAR(layout.vertices[4 * e.quad].position.x, e.cursor.x + Font::Default()->Glyph('t', 20).bearingX, 1e-3f);
    EXPECT_NEAR(layout.characters[10].cursor.x, -200, 1e-3f);
    EXPECT_LT(layout.characters[10].cursor.y, layout.characters[0].cursor.y);
    EXPECT_NEAR(layout.characters[0].cursor.y - layout.characters[10].cursor.y, Font::Default()->LineHeight(20), 1e-3f);
    // Cursors lie on the baseline: the top edge is at 200 / 2 = 100 and the first baseline one
    // ascent below it.
    EXPECT_NEAR(layout.characters[0].cursor.y, 100 - Font::Default()->Ascent(20), 1e-3f);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    TextLayout layout;
    // The spare unit keeps float rounding from wrapping a line that fits exactly.
    const float width = Advance(U"the cat") + 1;
    LayoutText("the cat sat on  the cat", Settings(width, 500), layout);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].startCharIndex, 0);
    EXPECT_EQ(layout.lines[1].startCharIndex, 8);  // "sat on  "
    EXPECT_EQ(layout.lines[2].startCharIndex, 16); // "the cat"
    EXPECT_NEAR(layout.lines[0].width, Advance(U"the cat"), 1e-3f);
    EXPECT_NEAR(layout.lines[1].width, Advance(U"sat on"), 1e-3f); // trailing spaces not counted
    EXPECT_EQ(layout.QuadCount(), 17);
    // A space at the end of a line may hang over the right edge, so its advance is left out.
    for (const auto& c : layout.characters) EXPECT_LE(c.cursor.x + (c.codePoint == ' ' ? 0 : c.advance), width / 2 + 1e-3f);

    // A word wider than the line goes on at the next line, character by character.
    LayoutText("abcdefgh", Settings(Advance(U"abc") + 0.5f, 500), layout);
    // Half a unit of slack leaves no room for a fourth letter: the lines are abc, def and gh.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[1].startCharIndex, 3);
    EXPECT_EQ(layout.lines[2].startCharIndex, 6);

    // Overflow keeps one line; a zero-width rectangle never wraps.
    auto s = Settings(10, 500);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    LayoutText("the cat sat", s, layout);
    EXPECT_EQ(layout.lines.size(), 1u);
    LayoutText("the cat sat", Settings(0, 0), layout);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.ExtentsSize().x, layout.boundsMax.x - layout.boundsMin.x);
}

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    // The rectangle spans -150 to 150 across and -50 to 50 upwards. With a lower anchor the single
    // line's top is one line height above the bottom, -50 + block.
    const float w = 300, h = 100;
    const float lineWidth = Advance(U"Ab");
    const float block = Font::Default()->LineHeight(20);
    struct Case {
        TextAnchor anchor;
        float left, top;
    } cases[] = {
        {TextAnchor::UpperLeft, -150, 50},
        {TextAnchor::UpperCenter, -lineWidth / 2, 50},
        {TextAnchor::MiddleRight, 150 - lineWidth, block / 2},
        {TextAnchor::LowerCenter, -lineWidth / 2, -50 + block},
        {TextAnchor::LowerRight, 150 - lineWidth, -50 + block},
    };
    TextLayout layout;
    for (const auto& c : cases) {
        LayoutText("Ab", Settings(w, h, c.anchor), layout);
        EXPECT_NEAR(layout.characters[0].cursor.x, c.left, 1e-3f) << int(c.anchor);
        EXPECT_NEAR(layout.lines[0].top, c.top, 1e-3f) << int(c.anchor);
    }
    // The pivot moves the rectangle: with pivot (0, 0) it spans (0, 0) to (w, h).
    auto s = Settings(w, h);
    s.pivot = {0, 0};
    LayoutText("Ab", s, layout);
    EXPECT_NEAR(layout.characters[0].cursor.x, 0, 1e-3f);
    // The extents describe the rectangle, so two letters still report the full 300 by 100.
    EXPECT_EQ(layout.extentsMin, Vector2(0, 0));
    EXPECT_EQ(layout.extentsMax, Vector2(w, h));
}

TEST(TextLayout, LineSpacingAndTruncation) {
    auto s = Settings(500, 0);
    s.lineSpacing = 1.5f;
    // With vertical overflow the zero height cuts nothing off, so all three lines remain.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout;
    LayoutText("a\nb\nc", s, layout);
    ASSERT_EQ(layout.lines.size(), 3u);
    // Three lines have two gaps between their tops; with a line height of 24 that would be 2 * 36
    // = 72.
    EXPECT_NEAR(layout.lines[0].top - layout.lines[2].top, 2 * 1.5f * Font::Default()->LineHeight(20), 1e-3f);

    // Two lines fit the height; the third is cut off and has no quads.
    s = Settings(500, Font::Default()->LineHeight(20) * 2.5f);
    LayoutText("a\nb\nc", s, layout);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.QuadCount(), 2);
    // The cut 'c' keeps its entry, so indexes into the text stay valid; -1 marks that it has no
    // quad and no line.
    EXPECT_EQ(layout.characters[4].quad, -1);
    EXPECT_EQ(layout.characters[4].line, -1);
    // The preferred height still counts the cut line, so it tells how much room the whole text
    // needs.
    EXPECT_NEAR(layout.preferredHeight, Font::Default()->LineHeight(20) * 3, 1e-3f);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    auto s = Settings(200, 60);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    TextLayout layout;
    const std::string text = "the quick brown fox jumps";
    LayoutText(text, s, layout);
    const int size = layout.fontSizeUsed;
    // The size must lie strictly between the limits; at the maximum, the check of size + 1 below
    // would prove nothing.
    ASSERT_GT(size, 8);
    ASSERT_LT(size, 60);
    // Measures independently of the best-fit search: it fixes the size and lets lines overflow
    // downwards, so nothing is cut before the height is compared.
    auto fits = [&](int fontSize) {
        TextSettings fixed = s;
        fixed.bestFit = false;
        fixed.fontSize = fontSize;
        fixed.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayout l;
        LayoutText(text, fixed, l);
        for (const auto& line : l.lines)
            if (line.width > s.size.x) return false;
        return l.preferredHeight <= s.size.y;
    };
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1));
    EXPECT_EQ(layout.QuadCount(), 21);

    s.size = {5, 5}; // nothing fits: the minimum size, truncated
    LayoutText(text, s, layout);
    EXPECT_EQ(layout.fontSizeUsed, 8);
}

TEST(TextLayout, ColourTagsMakeNoCharacters) {
    auto s = Settings(500, 100);
    s.color = Color(0.5f, 0.5f, 0.5f);
    TextLayout layout;
    // A closer returns to the colour around it, so 'd' is red again after the blue 'c'. The
    // unrecognised <b> stays as three characters, making 5 + 3 = 8 quads.
    LayoutText("a<color=#FF0000>b<color=blue>c</color>d</color>e<b>", s, layout);
    EXPECT_EQ(layout.visibleText, U"abcde<b>");
    ASSERT_EQ(layout.QuadCount(), 8);
    const Color expected[] = {s.color, Color::Red(), Color::Blue(), Color::Red(), s.color};
    for (int q = 0; q < 5; ++q)
        for (int v = 0; v < 4; ++v) EXPECT_EQ(layout.vertices[4 * q + v].color, expected[q]) << q;

    // Unknown colours and stray closers stay text; without rich text nothing is a tag.
    LayoutText("<color=nope>x</color>", s, layout);
    // The refused opener starts no colour, which leaves its closer without a partner, so both are
    // kept as text.
    EXPECT_EQ(layout.visibleText, U"<color=nope>x</color>");
    s.richText = false;
    LayoutText("<color=red>x</color>", s, layout);
    EXPECT_EQ(layout.visibleText, U"<color=red>x</color>");
}

TEST(TextLayout, Utf8DecodesToCodePoints) {
    std::u32string out;
    // Covers sequences of one, two, three and four bytes.
    DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
    EXPECT_EQ(out, U"a\u00E9\u20AC\U0001F600");
    // A bad byte yields one replacement character and decoding goes on at the next byte: the cut
    // lead gives one and '(' survives, then the two overlong and three surrogate bytes give five.
    // The earlier contents of out are replaced.
    DecodeUtf8("\xC3(\xC0\xAF\xED\xA0\x80", out); // cut, overlong, surrogate
    EXPECT_EQ(out, U"\uFFFD(\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
}

TEST(TextGenerator, LaysOutAgainOnlyWhenSomethingChanged) {
    TextGenerator generator;
    auto s = Settings(300, 100);
    generator.Populate("hello", s);
    generator.Populate("hello", s);
    EXPECT_EQ(generator.LayoutCount(), 1u);
    s.size.x = 200;
    generator.Populate("hello", s);
    generator.Populate("hello!", s);
    // The changed width and the changed text each add one layout to the first: 1 + 1 + 1 = 3.
    EXPECT_EQ(generator.LayoutCount(), 3u);
    EXPECT_EQ(generator.Layout().QuadCount(), 6);
}
