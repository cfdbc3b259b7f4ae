/*
 * Measures the first character of the text mesh beside it and stores the result as the size,
 * replacing it on each refresh.
 */
#include "widgets/layout/FixedSizeCharacter.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"

#include <cstdint>
#include <string_view>

namespace ZestLib {

engine::Vector3 FixedSizeCharacter::Measure(const engine::GlyphInfo& glyph) const {
    // Starting from the stored size keeps any direction that is switched off, including a value
    // given through set_size.
    engine::Vector3 s = _size;
    // An advance of 70 and a bearing of 5 at scale factor 75 give a width of 1.
    if (spaceX && scaleFactor != 0) s.x = (glyph.advance + glyph.bearingX) / scaleFactor;
    if (spaceY) {
        // Top minus bottom over the height, in whole numbers: 1 for any glyph with a height.
        const auto height = static_cast<std::int64_t>(glyph.MaxY() - glyph.MinY());
        const auto whole = static_cast<std::int64_t>(glyph.height);
        // A height that truncates to 0 must not reach the whole-number division.
        s.y = whole != 0 ? static_cast<float>(height / whole) : 0.f;
    }
    return s;
}

void FixedSizeCharacter::Refresh() {
    auto* mesh = GetComponent<engine::TextMesh>();
    if (!mesh || mesh->GetText().empty()) return;
    const auto font = mesh->GetFont();
    // Without a font the last size stays as well.
    if (!font) return;
    const std::string& text = mesh->GetText();
    // The first character alone: a multi-byte letter is at most four bytes.
    engine::DecodeUtf8(std::string_view(text).substr(0, 4), codePoints_);
    if (codePoints_.empty()) return;
    // Uses the effective font size, so the width follows the size the mesh really applies.
    _size = Measure(font->Glyph(codePoints_[0], mesh->EffectiveFontSize()));
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::FixedSizeCharacter) {
    using T = ZestLib::FixedSizeCharacter;
    type.Base<engine::Behaviour>()
        .Field("_size", &T::_size)
        .Field("scaleFactor", &T::scaleFactor)
        .Field("spaceX", &T::spaceX)
        .Field("spaceY", &T::spaceY)
        .Property("size", &T::size, &T::set_size)
        .Method("Refresh", &T::Refresh);
}
