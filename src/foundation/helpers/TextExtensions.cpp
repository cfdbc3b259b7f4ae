/*
 * Measures letters, words and ranges of a laid-out text, first in local units and then in world
 * units. A text position becomes a quad number by subtracting the spaces and line feeds before it,
 * and that quad's vertices, scaled into the rectangle, give the box. World measures take the box
 * from GetCorners, move a probe object to its points and read back where it lands. The probe is
 * cached per canvas and shared by its texts, so it must be placed beside the text before each
 * measurement.
 */
#include "foundation/helpers/TextExtensions.h"

#include "foundation/extensions/VectorExtensions.h"
#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

using engine::Bounds;
using engine::Vector2;
using engine::Vector3;
using ZestLib::CharExtensions;

// Keeps the address of the layout, not a copy, so the layout must outlive this object; the text
// itself is decoded into its own storage.
TextGlyphs::TextGlyphs(std::string_view text, const engine::TextLayout& layout_, Vector2 rectSize_, Vector3 localScale_)
    : layout(&layout_), rectSize(rectSize_), localScale(localScale_) {
    engine::DecodeUtf8(text, codePoints);
}

TextGlyphs TextGlyphs::Of(const engine::Text& text) {
    const engine::RectTransform* rect = text.GetRectTransform();
    const Vector2 size = rect ? Vector2(rect->GetRect().width, rect->GetRect().height) : Vector2{};
    return TextGlyphs(text.GetText(), text.Layout(), size, text.Owner()->GetTransform()->LocalScale());
}

// Each axis scales on its own: with a rectangle 200 wide and an extent of 400, a vertex at x = 100
// reads as 50. A negative index or an empty text also gives (0, 0).
Vector2 TextGlyphs::Vertex(int i) const {
    if (codePoints.empty() || i < 0 || static_cast<std::size_t>(i) >= layout->vertices.size()) return {};
    const Vector2 v = layout->vertices[static_cast<std::size_t>(i)].position;
    const Vector2 extent = layout->ExtentsSize();
    // A zero extent (nothing to scale from) reads the vertex as it is.
    const float sx = extent.x != 0 ? rectSize.x / extent.x : 1.0f;
    const float sy = extent.y != 0 ? rectSize.y / extent.y : 1.0f;
    return {sx * v.x, sy * v.y};
}

namespace {

bool HasNoQuad(char32_t c) { return c == U' ' || c == U'\n'; }

// Characters without a quad in [0, end).
int NoQuadBefore(const TextGlyphs& text, int end) {
    // Clamping lets callers pass a position outside the text, such as GetCorners' endIndex + 1,
    // without running past the code points.
    end = std::clamp(end, 0, text.Length());
    return static_cast<int>(std::count_if(text.codePoints.begin(), text.codePoints.begin() + end, HasNoQuad));
}

// False outside the text, which is what ends the loops that walk a word in either direction.
bool IsWordAt(const TextGlyphs& text, int i) {
    return i >= 0 && i < text.Length() && CharExtensions::IsWordCharacter(text.codePoints[static_cast<std::size_t>(i)]);
}

// Widens the needle byte by byte, so it must be ASCII: a multi-byte character would become several
// wrong code points.
bool Contains(const std::u32string& hay, std::string_view asciiNeedle) {
    return hay.find(std::u32string(asciiNeedle.begin(), asciiNeedle.end())) != std::u32string::npos;
}

} // namespace

// In "a b", index 2 has one space before it, so b starts at vertex 4 × (2 − 1) = 4. The space at
// index 1 also gives 4, the quad of the character after it.
int TextExtensions::GetStartingVertIndex(const TextGlyphs& text, int letterIndex) {
    return 4 * (letterIndex - NoQuadBefore(text, letterIndex));
}

Bounds TextExtensions::GetLetterBounds(const TextGlyphs& text, int letterIndex) {
    const int q = GetStartingVertIndex(text, letterIndex);
    // Within a quad, vertex 1 is the top right corner and vertex 3 the bottom left; these two are
    // enough for the box.
    const Vector2 tr = text.Vertex(q + 1), bl = text.Vertex(q + 3);
    const Vector2 centre = (tr + bl) * 0.5f, size = tr - bl;
    return Bounds(Vector3(centre.x, centre.y, 0), Vector3(size.x, size.y, 0));
}

Bounds TextExtensions::GetWordBounds(const TextGlyphs& text, int letterIndex) {
    if (!IsWordAt(text, letterIndex)) return {};
    Bounds box = GetLetterBounds(text, letterIndex);
    int end = letterIndex;
    for (int i = letterIndex + 1; IsWordAt(text, i); ++i) {
        box.Encapsulate(GetLetterBounds(text, i));
        end = i + 1;
    }
    for (int i = letterIndex - 1; IsWordAt(text, i); --i) box.Encapsulate(GetLetterBounds(text, i));

    const bool textHasTitle = std::any_of(std::begin(TitlesWithDot), std::end(TitlesWithDot),
                                          [&](std::string_view t) { return Contains(text.codePoints, t); });
    if (textHasTitle) {
        // Taken from letterIndex, not from the start of the word, so starting on the r of "Mr"
        // yields "r" and matches no title.
        const std::u32string taken = text.codePoints.substr(static_cast<std::size_t>(letterIndex), static_cast<std::size_t>(end - letterIndex));
        const bool onTitle = std::any_of(std::begin(TitlesWithoutDot), std::end(TitlesWithoutDot),
                                         [&](std::string_view t) { return taken == std::u32string(t.begin(), t.end()); });
        if (onTitle) {
            // For "Mr. Bob" from index 0, end is 2. Index 3 is the space, which resolves to the
            // quad of B, index 4 is B itself, and the loop from index 5 adds the remaining
            // letters.
            for (int i : {end + 1, end + 2})
                if (i < text.Length()) box.Encapsulate(GetLetterBounds(text, i));
            for (int i = end + 3; IsWordAt(text, i); ++i) box.Encapsulate(GetLetterBounds(text, i));
        }
    }
    return box;
}

Bounds TextExtensions::GetWordBounds(const TextGlyphs& text, std::string_view word) {
    std::string utf8;
    // FindWholeWord takes UTF-8 but answers with a code-point position, so its result can index
    // codePoints directly.
    for (char32_t cp : text.codePoints) ZestLib::Internal::AppendUtf8(utf8, cp);
    const int at = ZestLib::Internal::FindWholeWord(utf8, word);
    return at < 0 ? Bounds{} : GetWordBounds(text, at);
}

Bounds TextExtensions::GetCorners(const TextGlyphs& text, int startIndex, int endIndex) {
    // Text positions to quad numbers: the first visible character at or after the start, the last at or
    // before the end.
    const int firstQuad = startIndex - NoQuadBefore(text, startIndex);
    // Counting up to endIndex + 1 includes the end character itself, so an end on a space falls
    // back to the quad before it. In "AB CD", 1 to 3 gives quads 1 to 2 (B and C), while 2 to 2
    // gives first 2 and last 1, an empty range.
    const int lastQuad = endIndex - NoQuadBefore(text, endIndex + 1);
    if (lastQuad < firstQuad) return {};
    const float left = text.Vertex(4 * firstQuad + 3).x;
    const float right = text.Vertex(4 * lastQuad + 1).x;
    float bottom = text.Vertex(4 * firstQuad + 3).y, top = text.Vertex(4 * firstQuad + 1).y;
    // Glyph heights differ, so bottom and top need every quad in the range, while left and right
    // come from the first and last quads alone.
    for (int q = firstQuad + 1; q <= lastQuad; ++q) {
        bottom = std::min(bottom, text.Vertex(4 * q + 3).y);
        top = std::max(top, text.Vertex(4 * q + 1).y);
    }
    const Vector3 centre((left + right) / 2 * text.localScale.x, (bottom + top) / 2 * text.localScale.y, 0);
    return Bounds(centre, Vector3(right - left, top - bottom, 0));
}

namespace {

// Probes by canvas, so a measurement made every frame does not search the canvas's tree.
std::unordered_map<std::uint64_t, engine::Ref<TextMidpointHelper>>& ProbeCache() {
    static std::unordered_map<std::uint64_t, engine::Ref<TextMidpointHelper>> cache;
    return cache;
}

// Index in the high 32 bits, generation in the low ones, so ids that share an index but not a
// generation get separate entries.
std::uint64_t Key(const engine::Object* o) { return std::uint64_t{o->Id().index} << 32 | o->Id().generation; }

engine::SceneObject* FindOrMakeProbe(engine::Canvas* canvas) {
    auto& cached = ProbeCache()[Key(canvas)];
    // The cached probe counts only while it still exists and sits under this canvas, since
    // PlaceHelper moves it among the parents of texts. Otherwise the canvas is searched before a
    // new probe is made.
    if (auto* helper = cached.Get(); helper && helper->Owner()->IsChildOf(canvas->Owner())) return helper->Owner();
    auto* helper = canvas->Owner()->GetComponentInChildren<TextMidpointHelper>(true);
    if (!helper) {
        auto* probe = canvas->GetWorld()->CreateObject(std::string(TextExtensions::kHelperName), canvas->Owner());
        // PlaceHelper uses the probe's transform as a rectangle, so it needs this component.
        probe->AddComponent<engine::RectTransform>();
        helper = probe->AddComponent<TextMidpointHelper>();
    }
    cached.Reset(helper);
    return helper->Owner();
}

// The canvas's probe, moved under the text's parent with the text's anchors; null outside any canvas.
engine::RectTransform* PlaceHelper(engine::Text& text) {
    engine::Canvas* canvas = engine::Canvas::FindCanvas(text.Owner());
    engine::RectTransform* textRect = text.GetRectTransform();
    if (!canvas || !textRect) {
        engine::Debug::LogError("A text outside any canvas cannot be measured.", &text);
        return nullptr;
    }
    auto* rect = FindOrMakeProbe(canvas)->GetTransform()->AsRect();
    if (rect->Parent() != textRect->Parent()) rect->SetParent(textRect->Parent(), false);
    // Anchored positions are only comparable between rectangles with the same anchors.
    rect->SetAnchorMin(textRect->AnchorMin());
    rect->SetAnchorMax(textRect->AnchorMax());
    // Rotation and scale are reset, so the probe carries none of its own into a measurement;
    // MeasureWorld applies the text's scale itself.
    rect->SetLocalRotation({});
    rect->SetLocalScale(Vector3::One());
    return rect;
}

// Moves the probe before reading it, so each call discards the previous placement.
Vector3 ProbeWorldAt(engine::RectTransform* probe, Vector2 anchored) {
    probe->SetAnchoredPosition(anchored);
    return probe->Position();
}

struct WorldBox {
    Vector3 midpoint, size;
};

// One layout read and one probe placement for both measures.
std::optional<WorldBox> MeasureWorld(engine::Text& text, int startIndex, int endIndex, bool wantMid, bool wantSize) {
    engine::RectTransform* probe = PlaceHelper(text);
    if (!probe) return std::nullopt;
    // A range without visible characters is still measured: its size is zero and its midpoint is
    // the text's own anchored position.
    const Bounds corners = TextExtensions::GetCorners(text, startIndex, endIndex);
    const Vector2 base = text.GetRectTransform()->AnchoredPosition();
    WorldBox box;
    if (wantSize) {
        // Corners are relative to the text, so its anchored position is added: base (100, 50) and
        // a minimum of (-10, -5) put the probe at (90, 45).
        const Vector3 p1 = ProbeWorldAt(probe, base + Vector2(corners.Min().x, corners.Min().y));
        const Vector3 p2 = ProbeWorldAt(probe, base + Vector2(corners.Max().x, corners.Max().y));
        const Vector3 scale = text.Owner()->GetTransform()->LocalScale();
        // GetCorners leaves the size unscaled, so the text's local scale is applied here. The
        // absolute value keeps the size positive when a rotation or negative scale swaps the
        // corners.
        box.size = {std::abs((p2 - p1).x * scale.x), std::abs((p2 - p1).y * scale.y), 0};
    }
    // The midpoint is placed last, so the probe is left at the centre of what was measured.
    if (wantMid) box.midpoint = ProbeWorldAt(probe, base + Vector2(corners.center.x, corners.center.y));
    return box;
}

} // namespace

int TextExtensions::LastIndex(const engine::Text& text) {
    // Counts code points, not bytes: "é" is one position though it takes two bytes. An empty text
    // gives -1, which GetCorners treats as an empty range.
    return static_cast<int>(ZestLib::Internal::DecodeUtf8(text.GetText()).size()) - 1;
}

Vector3 TextExtensions::MidPointWorldSpace(engine::Text& text, int startIndex, int endIndex) {
    auto box = MeasureWorld(text, startIndex, endIndex, true, false);
    return box ? box->midpoint : Vector3{};
}

Vector3 TextExtensions::SizeWorldSpace(engine::Text& text, int startIndex, int endIndex) {
    auto box = MeasureWorld(text, startIndex, endIndex, false, true);
    return box ? box->size : Vector3{};
}

Bounds TextExtensions::BoundsWorldSpace(engine::Text& text, int startIndex, int endIndex) {
    auto box = MeasureWorld(text, startIndex, endIndex, true, true);
    return box ? Bounds(box->midpoint, box->size) : Bounds{};
}

ZS_REFLECT(TextMidpointHelper) { type.Base<engine::Component>(); }
