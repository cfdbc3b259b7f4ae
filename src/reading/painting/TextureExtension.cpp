/*
 * Fills regions of a painting and decides which pixels count as outline. The texture overloads
 * check their input, copy the pixels out, run the span overload of the same fill and write back
 * only when something was painted. Both fills share SpanFill and differ in the test they hand it:
 * one stops at black pixels and keeps its progress in a separate array, the other compares with
 * the seed's colour and needs no such array.
 */
#include "reading/painting/TextureExtension.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"

#include <cmath>
#include <string>

using engine::Color;
using engine::Color32;

namespace {

/// The span fill shared by both fills: `fillable` says whether an unpainted pixel joins the region, `paint`
/// paints one and marks it so that `fillable` refuses it from then on. Runs are filled whole and only the
/// first pixel of each fillable run above and below is pushed, so each pixel is tested a few times at most.
template <class Fillable, class Paint>
std::size_t SpanFill(int width, int height, int x, int y, Fillable&& fillable, Paint&& paint) {
    if (x < 0 || y < 0 || x >= width || y >= height || !fillable(x, y)) return 0;
    std::size_t painted = 0;
    // A stack of its own, not recursion, keeps a large region from exhausting the call stack. The
    // casts to 16 bits hold up to kMaxSide; CanFill checks that for textures, while callers of the
    // span overloads must keep to it themselves.
    std::vector<TextureExtension::Point> stack{{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}};
    // With columns 2, 3 and 6 fillable in a span of 0 to 7, this pushes 2 and 6. The rest of a
    // run, even beyond the span, is found when its pixel is popped and widened.
    auto pushRuns = [&](int left, int right, int row) {
        bool inRun = false;
        for (int i = left; i <= right; ++i) {
            const bool f = fillable(i, row);
            if (f && !inRun) stack.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(row)});
            inRun = f;
        }
    };
    while (!stack.empty()) {
        const auto p = stack.back();
        stack.pop_back();
        if (!fillable(p.x, p.y)) continue; // painted since it was pushed
        int left = p.x, right = p.x;
        while (left > 0 && fillable(left - 1, p.y)) --left;
        while (right < width - 1 && fillable(right + 1, p.y)) ++right;
        // Painting also marks the run. When the rows above and below are popped and look back at
        // this one, they find nothing to push; without that the loop would not end.
        for (int i = left; i <= right; ++i) paint(i, p.y);
        painted += static_cast<std::size_t>(right - left + 1);
        // The fillable tests do no range check, so rows outside the picture must be ruled out
        // here.
        if (p.y > 0) pushRuns(left, right, p.y - 1);
        if (p.y + 1 < height) pushRuns(left, right, p.y + 1);
    }
    return painted;
}

bool Fits(int width, int height) {
    return width > 0 && height > 0 && width <= TextureExtension::kMaxSide && height <= TextureExtension::kMaxSide;
}

} // namespace

bool TextureExtension::IsBlack(Color color) {
    const double r = color.r, g = color.g, b = color.b;
    const double n = std::sqrt(r * r + g * g + b * b);
    // Pure black has no direction, and the division below would be 0 / 0.
    if (n == 0) return true;
    // The cheap luminance test first: most pixels of a drawing are light.
    if (0.2126 * r + 0.7152 * g + 0.0722 * b >= 0.6) return false;
    // The cosine of the angle between the colour and the grey axis (1, 1, 1), the constant being
    // the square root of 3. A grey of 0.5 gives 1 and passes; a dark red (0.5, 0, 0) gives about
    // 0.58 and does not.
    return (r + g + b) / (n * 1.7320507764816284) > 0.99;
}

bool TextureExtension::IsBlack(Color32 color) {
    // Luminance in ten-thousandths of a channel step: at or above 0.6 × 255 by more than any rounding of
    // the float channels, the pixel is light.
    const int luminance = 2126 * color.r + 7152 * color.g + 722 * color.b;
    // The weights add up to 10000, so a grey of 154 sums to 1540000 and returns here, while 153
    // gives exactly 1530000 and is left to the float test.
    if (luminance >= 1530000 + 16) return false;
    return IsBlack(Color(color));
}

bool TextureExtension::GetPixelsCoordinateFromPostion(int width, int height, engine::Vector3 worldPosition,
                                                      const engine::Bounds& bounds, engine::Vector2Int& coordinate) {
    coordinate = {};
    const engine::Vector3 min = bounds.Min(), max = bounds.Max();
    // Written as a negated comparison so that NaN bounds are refused along with empty ones.
    if (!(max.x > min.x) || !(max.y > min.y)) {
        engine::Debug::LogWarning("The painting board's bounds have no width or height");
        return false;
    }
    worldPosition.z = 0;
    if (!bounds.Contains(worldPosition)) return false;
    // nearbyint rounds halves to even in the default rounding mode.
    const double column = std::nearbyint((double(worldPosition.x) - min.x) / (double(max.x) - min.x) * width);
    const double row = std::nearbyint((double(worldPosition.y) - min.y) / (double(max.y) - min.y) * height);
    // Rounding can reach the width itself: in a picture 100 wide, 99.7 becomes 100 and is brought
    // back to 99. The low side needs no clamp because the point lies within the bounds.
    coordinate.x = std::min(static_cast<int>(column), width - 1);
    coordinate.y = std::min(static_cast<int>(row), height - 1);
    return true;
}

bool TextureExtension::GetPixelsCoordinateFromPostion(const engine::Texture2D& texture, engine::Vector3 worldPosition,
                                                      const engine::Bounds& bounds, engine::Vector2Int& coordinate) {
    return GetPixelsCoordinateFromPostion(texture.Width(), texture.Height(), worldPosition, bounds, coordinate);
}

std::size_t TextureExtension::FloodFillBorder(const PixelSpan& pixels, int x, int y, Color32 fillColor,
                                              std::span<const Color32> stencil) {
    const bool withStencil = !stencil.empty();
    if (withStencil && stencil.size() != pixels.pixels.size()) return 0;
    // 0 not yet seen, 1 painted, 2 its reference colour is black.
    std::vector<std::uint8_t> mark(pixels.pixels.size(), 0);
    const int width = pixels.width;
    const Color fill(fillColor);
    // Judges a pixel on its first visit and remembers the answer. The mark is what ends the fill:
    // a pixel painted in a light colour is still not black, so the colour alone would let it be
    // filled again and again.
    auto fillable = [&](int px, int py) {
        std::uint8_t& m = mark[static_cast<std::size_t>(py) * width + px];
        if (m == 0 && IsBlack(withStencil ? stencil[static_cast<std::size_t>(py) * width + px] : pixels.At(px, py))) m = 2;
        return m == 0;
    };
    auto paint = [&](int px, int py) {
        const std::size_t i = static_cast<std::size_t>(py) * width + px;
        mark[i] = 1;
        // A white stencil pixel leaves the fill colour as it is and a darker one shades it, so
        // soft outline edges in the stencil show through the paint.
        pixels.pixels[i] = withStencil ? Color32(fill * Color(stencil[i])) : fillColor;
    };
    return SpanFill(width, pixels.height, x, y, fillable, paint);
}

std::size_t TextureExtension::FloodFillArea(const PixelSpan& pixels, int x, int y, Color32 fillColor) {
    // At does no range check and the seed's colour is read before SpanFill makes its own, so the
    // seed is checked here too.
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) return 0;
    const Color32 target = pixels.At(x, y);
    // A painted pixel is told from an unpainted one by its colour alone; filling with the seed's
    // own colour would leave the region fillable for ever.
    if (target == fillColor) return 0;
    return SpanFill(
        pixels.width, pixels.height, x, y, [&](int px, int py) { return pixels.At(px, py) == target; },
        [&](int px, int py) { pixels.At(px, py) = fillColor; });
}

bool TextureExtension::CanFill(const engine::Texture2D& texture) {
    if (!texture.IsReadable()) {
        engine::Debug::LogError("The texture to fill is not readable", &texture);
        return false;
    }
    if (!Fits(texture.Width(), texture.Height())) {
        engine::Debug::LogError("The texture to fill is " + std::to_string(texture.Width()) + " x " + std::to_string(texture.Height()) +
                                    " pixels; a fill takes 1 to " + std::to_string(kMaxSide) + " a side",
                                &texture);
        return false;
    }
    return true;
}

void TextureExtension::FloodFillAreaBorder(engine::Texture2D& texture, engine::Vector3 worldPosition, const engine::Bounds& bounds,
                                           Color fillColor, const engine::Texture2D* stencil) {
    engine::Vector2Int pixel;
    if (!GetPixelsCoordinateFromPostion(texture, worldPosition, bounds, pixel)) {
        engine::Debug::LogWarning("clicked postion is not in current area", &texture);
        return;
    }
    FloodFillBorder(texture, pixel.x, pixel.y, fillColor, stencil);
}

void TextureExtension::FloodFillBorder(engine::Texture2D& texture, int x, int y, Color fillColor, const engine::Texture2D* stencil) {
    if (!CanFill(texture)) return;
    std::vector<Color32> stencilPixels;
    // Without a stencil, stencilPixels stays empty, which the span overload takes as a request to
    // judge the picture's own pixels.
    if (stencil) {
        if (stencil->Width() != texture.Width() || stencil->Height() != texture.Height()) {
            engine::Debug::LogError("The stencil's size differs from the texture's; nothing is filled", &texture);
            return;
        }
        if (!stencil->IsReadable()) {
            engine::Debug::LogError("The stencil is not readable; nothing is filled", stencil);
            return;
        }
        stencilPixels = stencil->GetPixels32();
    }
    std::vector<Color32> pixels = texture.GetPixels32();
    // The fill works on a copy, so a seed on an outline or outside the picture costs no write to
    // the texture.
    if (FloodFillBorder({pixels, texture.Width(), texture.Height()}, x, y, Color32(fillColor), stencilPixels) > 0)
        texture.SetPixels32(pixels);
}

void TextureExtension::FloodFillArea(engine::Texture2D& texture, int x, int y, Color fillColor) {
    if (!CanFill(texture)) return;
    std::vector<Color32> pixels = texture.GetPixels32();
    if (FloodFillArea({pixels, texture.Width(), texture.Height()}, x, y, Color32(fillColor)) > 0) texture.SetPixels32(pixels);
}
