#include "engine/text/TextMesh.h"
#include "engine/reflect/Reflect.h"

namespace engine {

TextSettings TextMesh::Settings() const {
    TextSettings s;
    s.font = font_;
    s.fontSize = EffectiveFontSize();
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.color = color_;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.alignment = static_cast<TextAnchor>(static_cast<int>(alignment_));
    return s;
}

const TextLayout& TextMesh::Layout() const {
    // First the block's size, then the block placed so that its anchor point is the origin.
    TextSettings s = Settings();
    const TextLayout& measured = measure_.Populate(text_, s);
    const int column = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
    s.size = {measured.preferredWidth, measured.preferredHeight};
    s.pivot = {0.5f * static_cast<float>(column), 1 - 0.5f * static_cast<float>(row)};
    return place_.Populate(text_, s);
}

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
        .Property("Text", &TextMesh::GetText, &TextMesh::SetText)
        .Property("Font", &TextMesh::GetFont, &TextMesh::SetFont)
        .Property("FontSize", &TextMesh::FontSize, &TextMesh::SetFontSize)
        .Property("CharacterSize", &TextMesh::CharacterSize, &TextMesh::SetCharacterSize)
        .Property("Anchor", &TextMesh::Anchor, &TextMesh::SetAnchor)
        .Property("Alignment", &TextMesh::Alignment, &TextMesh::SetAlignment)
        .Property("LineSpacing", &TextMesh::LineSpacing, &TextMesh::SetLineSpacing)
        .Property("RichText", &TextMesh::RichText, &TextMesh::SetRichText)
        .Property("Color", &TextMesh::GetColor, &TextMesh::SetColor);
}
