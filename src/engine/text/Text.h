// Text: the UI text component, laid out in its RectTransform's rectangle, with per-character geometry.
#pragma once

#include "engine/render/Graphic.h"
#include "engine/text/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class RectTransform;

/// The layout is made when first read and again only after the text, a setting or the rectangle's size
/// or pivot changed, so reading it every frame costs a comparison. Positions are in the rectangle's own
/// space (the pivot at the origin), in canvas units. Adding it makes the object's transform a
/// RectTransform.
class Text : public Graphic {
public:
    static constexpr bool kDisallowMultiple = true;

    void Awake() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    /// Null means the default font.
    std::shared_ptr<Font> GetFont() const { return settings_.font ? settings_.font : Font::Default(); }
    void SetFont(std::shared_ptr<Font> font) { settings_.font = std::move(font); }
    int FontSize() const { return settings_.fontSize; }
    void SetFontSize(int size) { settings_.fontSize = size; }
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing) { settings_.lineSpacing = spacing; }
    TextAnchor Alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a) { settings_.alignment = a; }
    bool SupportRichText() const { return settings_.richText; }
    void SetSupportRichText(bool on) { settings_.richText = on; }
    HorizontalWrapMode HorizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { settings_.horizontalOverflow = m; }
    VerticalWrapMode VerticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { settings_.verticalOverflow = m; }
    bool ResizeTextForBestFit() const { return settings_.bestFit; }
    void SetResizeTextForBestFit(bool on) { settings_.bestFit = on; }
    int ResizeTextMinSize() const { return settings_.minSize; }
    void SetResizeTextMinSize(int size) { settings_.minSize = size; }
    int ResizeTextMaxSize() const { return settings_.maxSize; }
    void SetResizeTextMaxSize(int size) { settings_.maxSize = size; }
    /// The graphic's colour tints every character; colour tags replace it for their span.
    bool HasContent() const override { return !text_.empty(); }

    RectTransform* GetRectTransform() const;
    /// The current layout (made or reused as described above).
    const TextLayout& Layout() const;
    /// The font size best fit chose, or the font size.
    int CachedFontSize() const { return Layout().fontSizeUsed; }
    float PreferredWidth() const { return Layout().preferredWidth; }
    float PreferredHeight() const { return Layout().preferredHeight; }
    /// How many times a layout actually ran.
    std::uint64_t LayoutCount() const { return generator_.LayoutCount(); }

private:
    std::string text_;
    mutable TextSettings settings_;
    mutable TextGenerator generator_;
};

} // namespace engine
