/*
 * Turns UTF-8 text and settings into positioned characters, lines and coloured quads. LayoutText
 * decodes the text, strips colour tags, picks a font size, breaks lines and then places each
 * character, with y pointing up and the pivot at the origin. Line breaking works on the stripped
 * characters, and the lines together cover each of them once, so an index means the same in the
 * visible text, the lines and the character list. TextGenerator keeps the last input and result,
 * and runs the layout again only when the input differs.
 */
#include "engine/text/TextLayout.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// Slack for rounding in summed advances, so a line that exactly fills the width is not wrapped.
constexpr float kEpsilon = 1e-3f;

std::optional<Color> ParseTagColour(std::u32string_view v) {
    // Removes one matching pair of quotes, so "#ff0000" in quotes and without them read the same.
    // A single quote character alone is too short and stays.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    std::string ascii;
    for (char32_t c : v) {
        if (c >= 0x80) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    return ColorUtility::ParseHtmlString(ascii);
}

struct Visible {
    char32_t cp;
    Color color;
};

// Strips the colour tags; a tag that is not understood stays as text.
void ParseRichText(const std::u32string& text, const TextSettings& settings, std::vector<Visible>& out,
                   std::vector<Color>& stack) {
    out.clear();
    stack.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (settings.richText && c == '<') {
            // A '<' with no '>' after it is ordinary text.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::u32string::npos) {
                const std::u32string_view tag(text.data() + i + 1, close - i - 1);
                if (tag == U"/color") {
                    // A closing tag with nothing open falls through and is shown.
                    if (!stack.empty()) {
                        stack.pop_back();
                        // Moves to the '>', and the loop's own increment then steps past it.
                        i = close;
                        continue;
                    }
                } else if (tag.starts_with(U"color=")) {
                    // When the colour is not understood, only the '<' is output below; the rest of
                    // the tag follows through the loop one character at a time.
                    if (auto colour = ParseTagColour(tag.substr(6))) {
                        stack.push_back(*colour);
                        i = close;
                        continue;
                    }
                }
            }
        }
        // The innermost open tag gives the colour, and closing it returns to the one around it.
        out.push_back({c, stack.empty() ? settings.color : stack.back()});
    }
}

// These keep their entry in the character list, so cursor positions exist for them, but draw
// nothing.
bool HasNoQuad(char32_t c) { return c == ' ' || c == '\n'; }

struct LineRange {
    int start, end; // end exclusive, trailing spaces and the line feed included
    float width;
};

// Breaks the characters into lines at `size`; a word wider than the line is broken between characters.
void BreakLines(const std::vector<Visible>& chars, const Font& font, int size, float maxWidth, bool wrap,
                std::vector<LineRange>& lines) {
    lines.clear();
    const int n = static_cast<int>(chars.size());
    int lineStart = 0, lastSpace = -1;
    float x = 0;
    // Measures a line without its trailing spaces, so "ab  " is as wide as "ab" and the spaces
    // neither shift alignment nor spoil a fit.
    auto widthOf = [&](int from, int to) {
        while (to > from && chars[to - 1].cp == ' ') --to;
        float w = 0;
        for (int k = from; k < to; ++k)
            if (chars[k].cp != '\n') w += font.Glyph(chars[k].cp, size).advance;
        return w;
    };
    for (int i = 0; i < n; ++i) {
        const char32_t c = chars[i].cp;
        if (c == '\n') {
            // The line feed belongs to the line it ends. "a\n" gives the ranges 0-2 and 2-2, the
            // second an empty line.
            lines.push_back({lineStart, i + 1, widthOf(lineStart, i)});
            lineStart = i + 1;
            x = 0;
            lastSpace = -1;
            continue;
        }
        const float advance = font.Glyph(c, size).advance;
        // Spaces do not start a new line but hang past the edge. Requiring i > lineStart keeps at
        // least one character on each line, even when the width is smaller than a glyph.
        if (wrap && c != ' ' && i > lineStart && x + advance > maxWidth + kEpsilon) {
            // With advances of 10 and a width of 50, "abc def" overflows at 'e'. The last space is
            // at 3, so the break is at 4, the first line measures 30, and 'd' is carried to the
            // next line.
            const int breakAt = lastSpace >= lineStart ? lastSpace + 1 : i;
            lines.push_back({lineStart, breakAt, widthOf(lineStart, breakAt)});
            lineStart = breakAt;
            x = 0;
            // Measures the characters carried over, which lie between the break and the current
            // one.
            for (int k = lineStart; k < i; ++k) x += font.Glyph(chars[k].cp, size).advance;
            lastSpace = -1;
        }
        if (c == ' ') lastSpace = i;
        x += advance;
    }
    // Runs for empty text too, which therefore has one empty line and the height of one line.
    lines.push_back({lineStart, n, widthOf(lineStart, n)});
}

// Spacing applies between lines and the last line counts at its plain height: three lines of 20
// with spacing 1.5 need 20 * 1.5 * 2 + 20 = 80.
float BlockHeight(const Font& font, int size, float lineSpacing, std::size_t lineCount) {
    if (lineCount == 0) return 0;
    return font.LineHeight(size) * lineSpacing * static_cast<float>(lineCount - 1) + font.LineHeight(size);
}

// A rectangle without width puts no limit on the lines, but the height is still compared.
bool Fits(const std::vector<LineRange>& lines, const Font& font, int size, const TextSettings& s) {
    if (s.size.x > 0)
        for (const auto& l : lines)
            if (l.width > s.size.x + kEpsilon) return false;
    return BlockHeight(font, size, s.lineSpacing, lines.size()) <= s.size.y + kEpsilon;
}

// Working buffers that keep their capacity from one layout to the next.
struct Scratch {
    std::vector<Visible> visible;
    std::vector<Color> stack;
    std::vector<LineRange> lines;
};

} // namespace

// An invalid sequence gives one U+FFFD and moves on by a single byte, so decoding picks up again
// at the next valid lead byte.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // The lead byte's payload bits, to which each continuation byte adds six: C3 A9 starts as
        // 3 and becomes 0xE9.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are invalid too.
        static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, below the two-byte minimum of 0x80, so it ends as two
        // replacement characters.
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
}

void LayoutText(std::string_view text, const TextSettings& s, TextLayout& out) {
    // One set per thread, so layouts on different threads do not share buffers.
    thread_local Scratch scratch;
    out.vertices.clear();
    out.characters.clear();
    out.lines.clear();
    out.boundsMin = out.boundsMax = Vector2{};
    const Font* font = s.font ? s.font.get() : Font::Default().get();
    // `visibleText` first serves as the decode buffer. The tags must be parsed out of it before it
    // is cleared and refilled with the characters that remain.
    DecodeUtf8(text, out.visibleText);
    ParseRichText(out.visibleText, s, scratch.visible, scratch.stack);
    out.visibleText.clear();
    for (const auto& v : scratch.visible) out.visibleText.push_back(v.cp);

    // A 100 by 40 rectangle with its pivot at 0.5, 0.5 runs from (-50, -20) to (50, 20).
    const Vector2 rectMin{-s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
    const Vector2 rectMax = rectMin + s.size;
    out.extentsMin = rectMin;
    out.extentsMax = rectMax;
    // Without a font the visible text and extents are still set, but there are no lines or
    // characters.
    if (!font) {
        out.fontSizeUsed = s.fontSize;
        out.preferredWidth = out.preferredHeight = 0;
        return;
    }
    // Without a width there is nothing to wrap against.
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.size.x > 0;
    int size = std::max(s.fontSize, 1);
    if (s.bestFit) {
        // The largest size in [minSize, maxSize] whose wrapped lines fit the rectangle, else the smallest.
        int lo = std::max(std::min(s.minSize, s.maxSize), 1), hi = std::max(s.maxSize, lo);
        size = lo;
        // Binary search, which takes it that sizes below a fitting one fit as well. For 10 to 40
        // it tries 25, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            BreakLines(scratch.visible, *font, mid, s.size.x, wrap, scratch.lines);
            if (Fits(scratch.lines, *font, mid, s)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    out.fontSizeUsed = size;
    // The search leaves the lines of the last size it tried, which need not be the chosen one, so
    // they are broken again.
    BreakLines(scratch.visible, *font, size, s.size.x, wrap, scratch.lines);

    const float lineHeight = font->LineHeight(size) * s.lineSpacing;
    const float ascent = font->Ascent(size);
    std::size_t shown = scratch.lines.size();
    // Drops lines from the end until the rest fit: with a height of 50, three lines of 20 at
    // spacing 1 need 60, so two are shown. The count can reach zero.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && s.size.y > 0)
        while (shown > 0 && BlockHeight(*font, size, s.lineSpacing, shown) > s.size.y + kEpsilon) --shown;

    // The preferred size covers the lines that truncation hides as well.
    out.preferredWidth = 0;
    for (const auto& l : scratch.lines) out.preferredWidth = std::max(out.preferredWidth, l.width);
    out.preferredHeight = BlockHeight(*font, size, s.lineSpacing, scratch.lines.size());

    // The alignment's number is read as a grid of three columns: value 5 gives column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    const float blockHeight = BlockHeight(*font, size, s.lineSpacing, shown);
    // Half of the free height is skipped per row: a block of 40 in a height of 100 starts 0, 30 or
    // 60 below the top edge. A block taller than the rectangle makes this negative and sticks out
    // above for the lower rows.
    const float top = rectMax.y - (s.size.y - blockHeight) * 0.5f * static_cast<float>(row);

    // Sized for all characters, hidden lines included. Those get a cursor and an advance, but -1
    // as line and quad.
    out.characters.resize(scratch.visible.size());
    bool any = false;
    for (std::size_t li = 0; li < scratch.lines.size(); ++li) {
        const LineRange& range = scratch.lines[li];
        const bool visible = li < shown;
        const float lineTop = top - lineHeight * static_cast<float>(li);
        if (visible)
            out.lines.push_back({range.start, range.end - range.start, lineTop, lineHeight, range.width});
        // Each line is aligned by its own width, which leaves out trailing spaces.
        float x = rectMin.x + (s.size.x - range.width) * 0.5f * static_cast<float>(column);
        const float baseline = lineTop - ascent;
        for (int i = range.start; i < range.end; ++i) {
            const Visible& v = scratch.visible[i];
            TextCharacter& ch = out.characters[i];
            ch.codePoint = v.cp;
            ch.quad = -1;
            ch.line = visible ? static_cast<int>(out.lines.size() - 1) : -1;
            if (v.cp == '\n') {
                ch.cursor = {x, baseline};
                ch.advance = 0;
                continue;
            }
            const GlyphInfo& g = font->Glyph(v.cp, size);
            ch.cursor = {x, baseline};
            ch.advance = g.advance;
            if (visible && !HasNoQuad(v.cp)) {
                // The index is taken before the quad's four vertices are added, so it names the
                // quad about to be written.
                ch.quad = out.QuadCount();
                const Vector2 tl{x + g.MinX(), baseline + g.MaxY()}, br{x + g.MaxX(), baseline + g.MinY()};
                // Corners go clockwise from the top left, each with the character's colour.
                out.vertices.push_back({tl, v.color});
                out.vertices.push_back({{br.x, tl.y}, v.color});
                out.vertices.push_back({br, v.color});
                out.vertices.push_back({{tl.x, br.y}, v.color});
                // The first quad sets the bounds outright; merging it with the initial zero would
                // pull the origin into them.
                if (!any) {
                    out.boundsMin = {tl.x, br.y};
                    out.boundsMax = {br.x, tl.y};
                    any = true;
                } else {
                    out.boundsMin = {std::min(out.boundsMin.x, tl.x), std::min(out.boundsMin.y, br.y)};
                    out.boundsMax = {std::max(out.boundsMax.x, br.x), std::max(out.boundsMax.y, tl.y)};
                }
            }
            x += g.advance;
        }
    }
    // A rectangle without width or height has no useful extent on that axis, so the drawn bounds
    // are used, which stay zero when nothing is drawn.
    if (s.size.x <= 0) {
        out.extentsMin.x = out.boundsMin.x;
        out.extentsMax.x = out.boundsMax.x;
    }
    if (s.size.y <= 0) {
        out.extentsMin.y = out.boundsMin.y;
        out.extentsMax.y = out.boundsMax.y;
    }
}

const TextLayout& TextGenerator::Populate(std::string_view text, const TextSettings& settings) {
    // `valid_` makes the first call run even when the text and settings equal the initial ones.
    if (valid_ && text == text_ && settings == settings_) return layout_;
    text_.assign(text);
    settings_ = settings;
    // The result is written into the same object each time, so a reference from an earlier call
    // shows the new layout.
    LayoutText(text_, settings_, layout_);
    valid_ = true;
    ++layoutCount_;
    return layout_;
}

} // namespace engine

// LayoutText derives the column and row from the enum's numbers, so renumbering the values would
// move text although these names stay the same.
ZS_REFLECT(engine::TextAnchor) {
    using engine::TextAnchor;
    type.Enum("UpperLeft", TextAnchor::UpperLeft)
        .Enum("UpperCenter", TextAnchor::UpperCenter)
        .Enum("UpperRight", TextAnchor::UpperRight)
        .Enum("MiddleLeft", TextAnchor::MiddleLeft)
        .Enum("MiddleCenter", TextAnchor::MiddleCenter)
        .Enum("MiddleRight", TextAnchor::MiddleRight)
        .Enum("LowerLeft", TextAnchor::LowerLeft)
        .Enum("LowerCenter", TextAnchor::LowerCenter)
        .Enum("LowerRight", TextAnchor::LowerRight);
}

ZS_REFLECT(engine::HorizontalWrapMode) {
    type.Enum("Wrap", engine::HorizontalWrapMode::Wrap).Enum("Overflow", engine::HorizontalWrapMode::Overflow);
}

// LayoutText tests only for Truncate; Overflow leaves all lines shown.
ZS_REFLECT(engine::VerticalWrapMode) {
    type.Enum("Truncate", engine::VerticalWrapMode::Truncate).Enum("Overflow", engine::VerticalWrapMode::Overflow);
}
