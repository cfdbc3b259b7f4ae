/*
 * Resolves a colour and writes it to the colour targets on its own object. Both SetColor overloads
 * end in Apply, which runs the lookup itself if Start has not yet done so. A colour can therefore
 * be set before the component starts.
 */
#include "behaviours/setters/ColorSetter.h"

#include "foundation/helpers/ZestSchoolColors.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/SvgImage.h"

namespace Tessel::Tidbits {

engine::Color ColorSetter::GetColor(std::string_view colorName) {
    // A name that both the parser and the palette know gets the parser's colour.
    if (auto parsed = engine::ColorUtility::ParseHtmlString(colorName)) return *parsed;
    return ZestSchoolColors::GetColorFromName(colorName);
}

// Absent components leave empty references, which Apply skips. Apply does not repeat the lookup
// once it is done, so a component added after Start stays uncoloured.
void ColorSetter::Initialize() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    _image = GetComponent<engine::Image>();
    _svgImage = GetComponent<engine::SvgImage>();
    _textMesh = GetComponent<engine::TextMesh>();
    _text = GetComponent<engine::Text>();
    _colorHolder = GetComponent<ColorHolder>();
    _initialized = true;
}

void ColorSetter::Apply(engine::Color color) {
    if (!_initialized) Initialize();
    // These are separate tests, not a chain: an object with several targets gets the colour on
    // each.
    if (auto* r = _spriteRenderer.Get()) r->SetColor(color);
    if (auto* i = _image.Get()) i->SetColor(color);
    if (auto* v = _svgImage.Get()) v->SetColor(color);
    if (auto* m = _textMesh.Get()) m->SetColor(color);
    if (auto* t = _text.Get()) t->SetColor(color);
    if (auto* h = _colorHolder.Get()) h->color = color;
}

void ColorSetter::SetColor(const std::string& colorName) { Apply(GetColor(colorName)); }

void ColorSetter::SetColor(const ColorHolder* color) {
    if (color) Apply(color->color);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::ColorSetter) {
    using T = Tessel::Tidbits::ColorSetter;
    // The casts pick one overload each; both are registered under the same name.
    type.Base<engine::Behaviour>()
        .Method("SetColor", static_cast<void (T::*)(const std::string&)>(&T::SetColor))
        .Method("SetColor", static_cast<void (T::*)(const Tessel::Tidbits::ColorHolder*)>(&T::SetColor))
        .Method("GetColor", &T::GetColor);
}
