#include "engine/text/Text.h"
#include "engine/reflect/Reflect.h"

#include "engine/transform/RectTransform.h"

namespace engine {

void Text::Awake() {
    if (!GetRectTransform()) Owner()->AddComponent<RectTransform>();
}

RectTransform* Text::GetRectTransform() const { return Owner()->GetTransform()->AsRect(); }

const TextLayout& Text::Layout() const {
    if (const RectTransform* rt = GetRectTransform()) {
        settings_.size = rt->GetRect().Size();
        settings_.pivot = rt->Pivot();
    }
    settings_.color = GetColor();
    return generator_.Populate(text_, settings_);
}

} // namespace engine

ZS_REFLECT(engine::Text) {
    using engine::Text;
    type.Base<engine::Graphic>()
        .Property("Text", &Text::GetText, &Text::SetText)
        .Property("Font", &Text::GetFont, &Text::SetFont)
        .Property("FontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("LineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("Alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("SupportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
        .Property("HorizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("VerticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow)
        .Property("ResizeTextForBestFit", &Text::ResizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .Property("ResizeTextMinSize", &Text::ResizeTextMinSize, &Text::SetResizeTextMinSize)
        .Property("ResizeTextMaxSize", &Text::ResizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("RectTransform", &Text::GetRectTransform)
        .Property("CachedFontSize", &Text::CachedFontSize)
        .Property("PreferredWidth", &Text::PreferredWidth)
        .Property("PreferredHeight", &Text::PreferredHeight);
}
