/*
 * Connects the text component to the layout code by supplying the rectangle, pivot and colour that
 * a layout depends on. These are fetched on each read, and the generator compares them with its
 * last input to decide whether to work. The setters therefore only store values, and nothing has
 * to announce a change.
 */
#include "engine/text/Text.h"
#include "engine/reflect/Reflect.h"

#include "engine/transform/RectTransform.h"

namespace engine {

void Text::Awake() {
    if (!GetRectTransform()) Owner()->AddComponent<RectTransform>();
}

RectTransform* Text::GetRectTransform() const { return Owner()->GetTransform()->AsRect(); }

const TextLayout& Text::Layout() const {
    // Without a RectTransform the size and pivot keep the values they last had.
    if (const RectTransform* rt = GetRectTransform()) {
        settings_.size = rt->GetRect().Size();
        settings_.pivot = rt->Pivot();
    }
    // Colours are written into the vertices, so a new colour has to count as a changed setting.
    settings_.color = GetColor();
    // The reference points into the generator, so a later call may rewrite what it shows.
    return generator_.Populate(text_, settings_);
}

} // namespace engine

ZS_REFLECT(engine::Text) {
    using engine::Text;
    // The entries with a setter are serialized; the last four are read-only, and reading the size
    // ones may run a layout.
    type.Base<engine::Graphic>()
        .SerializedProperty("Text", &Text::GetText, &Text::SetText)
        .SerializedProperty("Font", &Text::GetFont, &Text::SetFont)
        .SerializedProperty("FontSize", &Text::FontSize, &Text::SetFontSize)
        .SerializedProperty("LineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .SerializedProperty("Alignment", &Text::Alignment, &Text::SetAlignment)
        .SerializedProperty("SupportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
        .SerializedProperty("HorizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
        .SerializedProperty("VerticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow)
        .SerializedProperty("ResizeTextForBestFit", &Text::ResizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .SerializedProperty("ResizeTextMinSize", &Text::ResizeTextMinSize, &Text::SetResizeTextMinSize)
        .SerializedProperty("ResizeTextMaxSize", &Text::ResizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("RectTransform", &Text::GetRectTransform)
        .Property("CachedFontSize", &Text::CachedFontSize)
        .Property("PreferredWidth", &Text::PreferredWidth)
        .Property("PreferredHeight", &Text::PreferredHeight);
}
