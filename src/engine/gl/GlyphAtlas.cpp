/*
 * Hands out texture rectangles for glyphs, rasterising on first use and answering later requests
 * from a map. Bitmaps go left to right on shelves, and each copy widens the dirty row range that
 * an upload has to cover. Running out of room only sets a flag; the wipe waits for BeginFrame, so
 * rectangles given out earlier in the frame keep their pixels.
 */
#include "engine/gl/GlyphAtlas.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine::gl {
namespace {
constexpr int kPad = 1; // transparent border so bilinear sampling does not bleed between glyphs
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyTop_ = 0;
    dirtyBottom_ = kSize;
    ++generation_;
}

void GlyphAtlas::BeginFrame() {
    if (!overflowed_) return;
    overflowed_ = false;
    Clear();
}

// The reference points into the map: adding more glyphs leaves it valid, Clear ends it.
const AtlasGlyph& GlyphAtlas::Get(const Font& font, int size, char32_t codePoint) {
    const Key key{&font, size, codePoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    if (font.RenderGlyph(codePoint, size, scratch_)) {
        // The cell counts the border on both sides: a 10 x 12 bitmap takes 12 x 14, and in an
        // empty atlas its pixels start at (1, 1).
        const int w = scratch_.width + 2 * kPad, h = scratch_.height + 2 * kPad;
        if (shelfX_ + w > kSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_;
            shelfHeight_ = 0;
        }
        if (w <= kSize && shelfY_ + h <= kSize) {
            const int x0 = shelfX_ + kPad, y0 = shelfY_ + kPad;
            for (int row = 0; row < scratch_.height; ++row)
                std::copy_n(scratch_.coverage.begin() + static_cast<std::ptrdiff_t>(row) * scratch_.width, scratch_.width,
                            pixels_.begin() + static_cast<std::ptrdiff_t>(y0 + row) * kSize + x0);
            dirtyTop_ = std::min(dirtyTop_, y0);
            dirtyBottom_ = std::max(dirtyBottom_, y0 + scratch_.height);
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            const float s = 1.0f / kSize;
            g = {true, Rect(x0 * s, y0 * s, scratch_.width * s, scratch_.height * s), scratch_.left, scratch_.top,
                 scratch_.width, scratch_.height};
        } else {
            if (!overflowed_) Debug::LogWarning("GlyphAtlas: full; glyphs are drawn again from the next frame");
            overflowed_ = true;
            return glyphs_.emplace(Key{nullptr, 0, 0}, AtlasGlyph{}).first->second; // not cached under its key
        }
    }
    // A glyph that did not render is stored too, as not drawn, so it is not tried again until a
    // wipe.
    return glyphs_.emplace(key, g).first->second;
}

} // namespace engine::gl
