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
        .Property("text", &Text::GetText, &Text::SetText)
        .Property("font", &Text::GetFont, &Text::SetFont)
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
        .Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow)
        .Property("resizeTextForBestFit", &Text::ResizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::ResizeTextMinSize, &Text::SetResizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::ResizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("rectTransform", &Text::GetRectTransform)
        .Property("cachedFontSize", &Text::CachedFontSize)
        .Property("preferredWidth", &Text::PreferredWidth)
        .Property("preferredHeight", &Text::PreferredHeight);
}
