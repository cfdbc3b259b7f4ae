// ColorSetter: colours its own object's renderers, images and texts, from a colour text or a ColorHolder.
#pragma once

#include "behaviours/tweens/ColorHolder.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace engine {
class Image;
class SpriteRenderer;
class SvgImage;
class Text;
class TextMesh;
} // namespace engine

namespace Tessel::Tidbits {

/// Only the components on its own object take part (children never do); each target is looked up once,
/// when the component starts or at the first SetColor before that.
class ColorSetter : public engine::Behaviour {
public:
    /// An HTML colour text ("#RRGGBBAA", "#RGB", "red"), tried first; text the parser refuses is a
    /// palette name of ZestSchoolColors (white, with a warning, for a name not in it).
    static engine::Color GetColor(std::string_view colorName);

    /// The sprite renderer, UI image, vector image, text mesh and UI text in that order, each when
    /// present, then the ColorHolder.
    void SetColor(const std::string& colorName);
    /// The same targets with the holder's colour; nothing without a holder.
    void SetColor(const ColorHolder* color);

protected:
    void Start() override { Initialize(); }

private:
    void Initialize();
    void Apply(engine::Color color);

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::SvgImage> _svgImage;
    // The text mesh and the signed-distance-field text mesh are one component here.
    engine::Ref<engine::TextMesh> _textMesh;
    engine::Ref<engine::Text> _text;
    engine::Ref<ColorHolder> _colorHolder;
    bool _initialized = false;
};

} // namespace Tessel::Tidbits
