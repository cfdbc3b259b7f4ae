// GlyphAtlas: rasterised glyphs packed on shelves into one coverage image for text drawing.
#pragma once

#include "engine/math/Rect.h"
#include "engine/text/Font.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct AtlasGlyph {
    bool drawn = false; // false: nothing to draw (a space, a missing outline, or no room left)
    Rect uv;            // in 0..1 of the atlas, y down from the top row (upload order)
    int left = 0, top = 0, width = 0, height = 0; // the bitmap's box from the pen, y up
};

/// Glyphs are keyed by font, pixel size and code point. When the image is full it is wiped at the
/// next BeginFrame and glyphs are rasterised again as they are used.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;

    GlyphAtlas();
    /// Clears the image when it overflowed during the last frame.
    void BeginFrame();
    const AtlasGlyph& Get(const Font& font, int size, char32_t codePoint);

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Rows changed since the last upload (empty when height is 0).
    int DirtyTop() const { return dirtyTop_; }
    int DirtyBottom() const { return dirtyBottom_; }
    void MarkUploaded() { dirtyTop_ = kSize, dirtyBottom_ = 0; }
    std::uint64_t Generation() const { return generation_; }

private:
    struct Key {
        const Font* font;
        int size;
        char32_t codePoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.font) ^ (static_cast<std::size_t>(k.size) << 21) ^ k.codePoint;
        }
    };
    void Clear();

    std::vector<std::uint8_t> pixels_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    GlyphBitmap scratch_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = kSize;
    bool overflowed_ = false;
    std::uint64_t generation_ = 0;
};

} // namespace engine::gl
