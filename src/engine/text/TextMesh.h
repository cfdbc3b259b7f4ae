// TextMesh: text laid out in the scene (not on a canvas) around its object, drawn as a renderer.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };

/// One line per line feed (no wrapping). The anchor names the point of the text block that sits at the
/// object's origin; the alignment places each line within the block. A font pixel is
/// characterSize / 10 local units. Laid out again only after a change.
class TextMesh : public Renderer {
public:
    static constexpr int kDefaultFontSize = 13;
    static constexpr float kUnitsPerFontPixel = 0.1f;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::shared_ptr<Font> GetFont() const { return font_ ? font_ : Font::Default(); }
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    /// 0 means kDefaultFontSize.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool RichText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    /// The size the layout uses: FontSize, or kDefaultFontSize for 0.
    int EffectiveFontSize() const { return fontSize_ > 0 ? fontSize_ : kDefaultFontSize; }
    /// Local units per font pixel.
    float Scale() const { return characterSize_ * kUnitsPerFontPixel; }
    /// In font pixels, the anchor point at the origin; multiply by Scale for local units.
    const TextLayout& Layout() const;

    Bounds LocalBounds() const override;
    bool IsVisible() const override { return !text_.empty() && Renderer::IsVisible(); }

private:
    TextSettings Settings() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 0;
    float characterSize_ = 1;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    float lineSpacing_ = 1;
    bool richText_ = true;
    Color color_ = Color::White();
    mutable TextGenerator measure_, place_;
};

} // namespace engine
