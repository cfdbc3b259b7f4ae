// Left-to-right text layout: word wrap, alignment, line spacing, best fit, colour tags and glyph quads.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/text/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// Everything the layout depends on besides the text. Sizes are in font pixels; the rectangle is
/// `size` wide and high around the pivot (0..1 within it), y up.
struct TextSettings {
    std::shared_ptr<Font> font; // null: the default font
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color color = Color::White();
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};

    bool operator==(const TextSettings&) const = default;
};

struct TextVertex {
    Vector2 position;
    Color color;
};

/// One per code point of the visible text (the text with its colour tags removed).
struct TextCharacter {
    char32_t codePoint = 0;
    Vector2 cursor;   // pen position on the baseline where the character starts
    float advance = 0;
    int quad = -1;    // index of its quad; -1 for spaces, line feeds and characters of cut-off lines
    int line = -1;    // -1 when its line was cut off
};

struct TextLine {
    int startCharIndex = 0;
    int characterCount = 0; // trailing spaces and the line feed included
    float top = 0;          // y of the line's top
    float height = 0;       // baseline to baseline
    float width = 0;        // advance width without trailing spaces
};

struct TextLayout {
    /// Four per quad, in the order top-left, top-right, bottom-right, bottom-left.
    std::vector<TextVertex> vertices;
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    std::u32string visibleText;
    /// The layout's own rectangle: the settings' rectangle, or the glyphs' box on an axis whose size is 0.
    Vector2 extentsMin, extentsMax;
    /// The box of all quads (zero when there are none).
    Vector2 boundsMin, boundsMax;
    int fontSizeUsed = 0;
    /// Width of the longest line and height of all lines, unwrapped by the rectangle's height.
    float preferredWidth = 0, preferredHeight = 0;

    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    Vector2 ExtentsSize() const { return extentsMax - extentsMin; }
};

/// Lays out UTF-8 text (invalid bytes read as U+FFFD). `out` is reused to spare allocations.
void LayoutText(std::string_view text, const TextSettings& settings, TextLayout& out);

/// Keeps the last layout and lays out again only when the text or a setting changed.
class TextGenerator {
public:
    const TextLayout& Populate(std::string_view text, const TextSettings& settings);
    const TextLayout& Layout() const { return layout_; }
    void Invalidate() { valid_ = false; }
    /// How many times the layout actually ran.
    std::uint64_t LayoutCount() const { return layoutCount_; }

private:
    TextLayout layout_;
    std::string text_;
    TextSettings settings_;
    bool valid_ = false;
    std::uint64_t layoutCount_ = 0;
};

/// Decodes UTF-8 into code points, U+FFFD for each invalid sequence.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace engine
