// FixedSizeCharacter: the letter cell of a text mesh's first character, for the letter layouts.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/text/Font.h"

#include <string>

namespace ZestLib {

/// Width (advance + bearing) / scaleFactor in world units; height 1 for a glyph with a height, else 0.
/// Without a text mesh or with an empty text the last size is kept.
class FixedSizeCharacter : public engine::Behaviour {
public:
    float scaleFactor = 75;
    bool spaceX = true;
    bool spaceY = true;

    engine::Vector3 size() const { return _size; }
    void set_size(engine::Vector3 value) { _size = value; }

    /// The size a glyph gives, measured in the directions asked for; others keep `size`.
    engine::Vector3 Measure(const engine::GlyphInfo& glyph) const;
    /// Measures now (also done every frame).
    void Refresh();

    /// Also on enabling, so that a layout above reads a size on its first frame.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    ZS_REFLECT_FRIEND(FixedSizeCharacter);
    engine::Vector3 _size;
    std::u32string codePoints_;
};

} // namespace ZestLib
