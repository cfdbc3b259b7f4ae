/*
 * Lays out a block of text in font pixels with its anchor point at the origin. Each request runs
 * in two passes: the first measures the block, the second places it in a rectangle of that size.
 * Each pass has its own caching generator, so repeated calls with unchanged fields reuse both
 * results. The bounds come from the second pass, scaled to local units.
 */
#include "engine/text/TextMesh.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// The size stays zero here, which suits the measuring pass; Layout fills it in, with the pivot,
// for the placing pass.
TextSettings TextMesh::Settings() const {
    TextSettings s;
    s.font = font_;
    s.fontSize = EffectiveFontSize();
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.color = color_;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // The cast works because Left, Center and Right share the values 0 to 2 with the three Upper
    // anchors, so the enum orders must stay in step.
    s.alignment = static_cast<TextAnchor>(static_cast<int>(alignment_));
    return s;
}

// With one shared generator, the differing size and pivot would force two new layouts on every
// call.
const TextLayout& TextMesh::Layout() const {
    // First the block's size, then the block placed so that its anchor point is the origin.
    TextSettings s = Settings();
    const TextLayout& measured = measure_.Populate(text_, s);
    // Anchors are numbered row by row from the top. MiddleRight is 5, so column 2 and row 1 give
    // the pivot (1, 0.5); row 0 gives y = 1 because y points up.
    const int column = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
    s.size = {measured.preferredWidth, measured.preferredHeight};
    s.pivot = {0.5f * static_cast<float>(column), 1 - 0.5f * static_cast<float>(row)};
    return place_.Populate(text_, s);
}

// Text without quads gives an empty box at the origin.
Bounds TextMesh::LocalBounds() const {
    const TextLayout& l = Layout();
    const float k = Scale();
    return Bounds::FromMinMax(Vector3(l.boundsMin * k), Vector3(l.boundsMax * k));
}

} // namespace engine

ZS_REFLECT(engine::TextAlignment) {
    using engine::TextAlignment;
    type.Enum("Left", TextAlignment::Left).Enum("Center", TextAlignment::Center).Enum("Right", TextAlignment::Right);
}

ZS_REFLECT(engine::TextMesh) {
    using engine::TextMesh;
    type.Base<engine::Renderer>()
        .SerializedProperty("Text", &TextMesh::GetText, &TextMesh::SetText)
        .SerializedProperty("Font", &TextMesh::GetFont, &TextMesh::SetFont)
        .SerializedProperty("FontSize", &TextMesh::FontSize, &TextMesh::SetFontSize)
        .SerializedProperty("CharacterSize", &TextMesh::CharacterSize, &TextMesh::SetCharacterSize)
        .SerializedProperty("Anchor", &TextMesh::Anchor, &TextMesh::SetAnchor)
        .SerializedProperty("Alignment", &TextMesh::Alignment, &TextMesh::SetAlignment)
        .SerializedProperty("LineSpacing", &TextMesh::LineSpacing, &TextMesh::SetLineSpacing)
        .SerializedProperty("RichText", &TextMesh::RichText, &TextMesh::SetRichText)
        .SerializedProperty("Color", &TextMesh::GetColor, &TextMesh::SetColor);
}
