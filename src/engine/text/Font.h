// Font: a scalable font file read through FreeType, giving glyph metrics at a pixel size.
#pragma once

#include "engine/image/Asset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Metrics of one glyph at one size, in pixels, y up from the baseline.
struct GlyphInfo {
    float advance = 0;  // pen move to the next character
    float bearingX = 0; // left edge of the glyph box from the pen
    float bearingY = 0; // top edge of the glyph box above the baseline
    float width = 0;
    float height = 0;
    bool found = false; // false: the font has no glyph for the code point (its box is the fallback glyph's)

    float MinX() const { return bearingX; }
    float MaxX() const { return bearingX + width; }
    float MaxY() const { return bearingY; }
    float MinY() const { return bearingY - height; }
};

/// A glyph's coverage (one byte a pixel, rows from the top down) and where its box sits, in whole pixels
/// from the pen on the baseline, y up: `left` is its left edge, `top` its top edge.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

/// As resources: Resources::Load<Font>(name) reads ".ttf" or ".otf" (kind "fonts").
/// Metrics are unhinted, so they scale smoothly with size. Glyphs are cached per code point and size;
/// fonts are used on the main thread only.
class Font : public Asset {
public:
    ~Font() override;

    /// nullptr, with a logged error, when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> bytes, std::string name);
    /// DejaVu Sans from the system's fonts, loaded once; nullptr (logged) when it is not installed.
    static std::shared_ptr<Font> Default();
    static const char* DefaultPath();

    /// The glyph of a code point at a pixel size (sizes below 1 count as 1).
    const GlyphInfo& Glyph(char32_t codePoint, int size) const;
    bool HasCharacter(char32_t codePoint) const;
    /// Rasterises a glyph (unhinted, antialiased) for a drawing backend's atlas; false when it has no
    /// outline to draw (a space) or FreeType fails. `out` is reused.
    bool RenderGlyph(char32_t codePoint, int size, GlyphBitmap& out) const;
    /// Height above the baseline, depth below it (positive), and the distance between baselines.
    float Ascent(int size) const;
    float Descent(int size) const;
    float LineHeight(int size) const;
    std::string FamilyName() const;

private:
    Font() = default;
    struct Face;
    bool Open(std::vector<std::uint8_t> bytes);
    float Scale(int size) const;

    std::unique_ptr<Face> face_;
    mutable std::unordered_map<std::uint64_t, GlyphInfo> cache_;
};

} // namespace engine
