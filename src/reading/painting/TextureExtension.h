// TextureExtension: the black test and the flood fills of a painting, on a span of RGBA8 pixels and on
// Texture2D.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Texture2D;
}

/// RGBA8 pixels, rows from the bottom up, of a picture no wider or higher than Point holds.
struct PixelSpan {
    std::span<engine::Color32> pixels;
    int width = 0;
    int height = 0;

    engine::Color32& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class TextureExtension {
public:
    /// A pixel coordinate, kept in queues as one word (y in the high half, x in the low half).
    struct Point {
        std::int16_t x = 0, y = 0;

        constexpr std::uint32_t Packed() const {
            return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) | static_cast<std::uint16_t>(x);
        }
        static constexpr Point Unpack(std::uint32_t word) {
            return {static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFFu)),
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> 16))};
        }
        constexpr bool operator==(const Point&) const = default;
    };
    static constexpr int kMaxSide = 32767;

    /// Grey-looking and dark (alpha ignored); dark greys count, so they bound fills as outlines do.
    static bool IsBlack(engine::Color color);
    /// The same on 8-bit channels (each over 255), with a quick answer for plainly light pixels.
    static bool IsBlack(engine::Color32 color);

    /// The pixel under a world point (taken at depth 0) of a picture spread over `bounds`; (0, 0) and
    /// false outside them or for bounds of no width or height.
    static bool GetPixelsCoordinateFromPostion(int width, int height, engine::Vector3 worldPosition, const engine::Bounds& bounds,
                                               engine::Vector2Int& coordinate);
    static bool GetPixelsCoordinateFromPostion(const engine::Texture2D& texture, engine::Vector3 worldPosition,
                                               const engine::Bounds& bounds, engine::Vector2Int& coordinate);

    /// Paints the 4-connected pixels reached from (x, y) whose reference colour (the stencil's pixel when
    /// one is given, else the picture's own) is not black; with a stencil the paint is the fill colour
    /// times the stencil's pixel. `stencil` is empty or holds one pixel per pixel. Returns the count painted.
    static std::size_t FloodFillBorder(const PixelSpan& pixels, int x, int y, engine::Color32 fillColor,
                                       std::span<const engine::Color32> stencil = {});
    /// Recolours the 4-connected region of pixels exactly equal to the seed's colour.
    static std::size_t FloodFillArea(const PixelSpan& pixels, int x, int y, engine::Color32 fillColor);

    /// The same on textures (readable, at most kMaxSide a side; a stencil of the same size). Refusals are
    /// logged and leave the texture as it was. The caller applies the texture.
    static void FloodFillAreaBorder(engine::Texture2D& texture, engine::Vector3 worldPosition, const engine::Bounds& bounds,
                                    engine::Color fillColor, const engine::Texture2D* stencil = nullptr);
    static void FloodFillBorder(engine::Texture2D& texture, int x, int y, engine::Color fillColor,
                                const engine::Texture2D* stencil = nullptr);
    static void FloodFillArea(engine::Texture2D& texture, int x, int y, engine::Color fillColor);

    /// Whether a texture can be filled: readable and within kMaxSide; logs the refusal.
    static bool CanFill(const engine::Texture2D& texture);
};
