// TextExtensions: boxes of letters, words and character ranges of a laid-out text, and substring search.
#pragma once

#include "foundation/helpers/TextSearch.h"

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"

#include <optional>
#include <string>
#include <string_view>

/// The marker of the hidden probe object that turns positions inside a canvas's texts into world positions.
class TextMidpointHelper : public engine::Component {};

/// A laid-out text as the measurements see it: its code points (positions are indices into them),
/// its glyph quads, the rectangle it is drawn in and its local scale.
struct TextGlyphs {
    TextGlyphs(std::string_view text, const engine::TextLayout& layout, engine::Vector2 rectSize,
               engine::Vector3 localScale = engine::Vector3::One());

    std::u32string codePoints;
    const engine::TextLayout* layout;
    engine::Vector2 rectSize;
    engine::Vector3 localScale;

    /// The UI text's current text, layout, rectangle size and local scale.
    static TextGlyphs Of(const engine::Text& text);

    int Length() const { return static_cast<int>(codePoints.size()); }
    /// Vertex i scaled from the layout's extent into the rectangle; (0, 0) past the last vertex.
    engine::Vector2 Vertex(int i) const;
};

struct TextExtensions {
    static inline const std::string_view TitlesWithDot[] = {"Mr. ", "Ms. "};
    static inline const std::string_view TitlesWithoutDot[] = {"Mr", "Ms"};

    /// 4 × (letterIndex − the spaces and line feeds before it): spaces and line feeds have no quad.
    static int GetStartingVertIndex(const TextGlyphs& text, int letterIndex);
    /// The box of one character's glyph, in the text's local units.
    static engine::Bounds GetLetterBounds(const TextGlyphs& text, int letterIndex);
    /// The box of the run of word characters around letterIndex, with a title ("Mr", "Ms") followed by
    /// ". " taking in the next word when the index is on its first letter; zero off the text or off a word.
    static engine::Bounds GetWordBounds(const TextGlyphs& text, int letterIndex);
    /// GetWordBounds at the first whole-word match of `word`, ignoring case; zero without one.
    static engine::Bounds GetWordBounds(const TextGlyphs& text, std::string_view word);
    /// The box of the characters startIndex to endIndex (inclusive); spaces and line feeds have no glyph,
    /// so the range is measured from its first to its last visible character. The centre is scaled by
    /// the text's local scale, the size is not. Zero when the range holds no visible character.
    static engine::Bounds GetCorners(const TextGlyphs& text, int startIndex, int endIndex);
    static engine::Bounds GetCorners(const TextGlyphs& text) { return GetCorners(text, 0, text.Length() - 1); }

    // The same measures on a UI text.
    static engine::Bounds GetLetterBounds(const engine::Text& text, int letterIndex) { return GetLetterBounds(TextGlyphs::Of(text), letterIndex); }
    static engine::Bounds GetWordBounds(const engine::Text& text, int letterIndex) { return GetWordBounds(TextGlyphs::Of(text), letterIndex); }
    static engine::Bounds GetWordBounds(const engine::Text& text, std::string_view word) { return GetWordBounds(TextGlyphs::Of(text), word); }
    static engine::Bounds GetCorners(const engine::Text& text, int startIndex, int endIndex) {
        return GetCorners(TextGlyphs::Of(text), startIndex, endIndex);
    }
    static engine::Bounds GetCorners(const engine::Text& text) { return GetCorners(TextGlyphs::Of(text)); }

    /// World position of the range's centre, through the canvas's probe. A text outside any canvas
    /// cannot be measured: an error is logged and the result is zero.
    static engine::Vector3 MidPointWorldSpace(engine::Text& text, int startIndex, int endIndex);
    static engine::Vector3 MidPointWorldSpace(engine::Text& text) { return MidPointWorldSpace(text, 0, LastIndex(text)); }
    /// World size of the range (x, y; z 0).
    static engine::Vector3 SizeWorldSpace(engine::Text& text, int startIndex, int endIndex);
    /// The world midpoint as centre and the world size as size.
    static engine::Bounds BoundsWorldSpace(engine::Text& text, int startIndex, int endIndex);
    static engine::Bounds BoundsWorldSpace(engine::Text& text) { return BoundsWorldSpace(text, 0, LastIndex(text)); }

    static std::optional<Substring> FindSubstring(const engine::Text& text, std::string_view substring, int startIndex, bool ignoreCase) {
        return FindSubstring(text.GetText(), substring, startIndex, ignoreCase);
    }

    /// The first occurrence of substring at or after startIndex, optionally ignoring case; none when
    /// absent or when startIndex lies outside 0 to the text's length.
    static std::optional<Substring> FindSubstring(std::string_view text, std::string_view substring, int startIndex,
                                                  bool ignoreCase) {
        return ZestLib::Internal::FindSubstring(text, substring, startIndex, ignoreCase);
    }

    /// The probe's object name.
    static constexpr std::string_view kHelperName = "Text Midpoint Helper 24601";

private:
    static int LastIndex(const engine::Text& text);
};
