/*
 * Encodes a painting as a PNG smaller than a byte limit, giving up resolution where it must.
 * EncodeToFit tries the full size first, then alternates Halve and a new encoding until the result
 * fits or the next width would fall below kMinWidth. An empty result means failure, which callers
 * must check before storing.
 */
#include "reading/painting/PaintingPng.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"

#include <string>

engine::DecodedImage PaintingPng::Halve(const engine::DecodedImage& image) {
    engine::DecodedImage half;
    // Integer division drops an odd last column or row: a width of 5 gives 2, and the reads below
    // stay inside the source.
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.channels = image.channels;
    const int c = image.channels;
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height * c);
    const std::size_t stride = static_cast<std::size_t>(image.width) * c;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int k = 0; k < c; ++k) {
                const std::size_t i = static_cast<std::size_t>(2 * y) * stride + static_cast<std::size_t>(2 * x) * c + k;
                // Averages a 2 x 2 block per channel, rounding to nearest: 10, 11, 12 and 13 sum
                // to 46, and (46 + 2) / 4 gives 12.
                const int sum = image.pixels[i] + image.pixels[i + c] + image.pixels[i + stride] + image.pixels[i + stride + c];
                half.pixels[(static_cast<std::size_t>(y) * half.width + x) * c + k] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

std::vector<std::uint8_t> PaintingPng::EncodeToFit(const engine::Texture2D& texture, std::size_t limit) {
    engine::DecodedImage image = texture.ToImage(true);
    std::vector<std::uint8_t> png = engine::EncodePng(image, 9);
    const int fullWidth = image.width, fullHeight = image.height;
    // A PNG of exactly the limit counts as too large. Only the width is held to a minimum.
    while (!png.empty() && png.size() >= limit && image.width / 2 >= kMinWidth) {
        image = Halve(image);
        png = engine::EncodePng(image, 9);
    }
    if (png.empty() || png.size() >= limit) {
        engine::Debug::LogError("The painting of " + std::to_string(fullWidth) + " x " + std::to_string(fullHeight) +
                                " does not fit in " + std::to_string(limit) + " bytes even at " + std::to_string(image.width) +
                                " x " + std::to_string(image.height) + ", so it is not stored");
        return {};
    }
    // Each halving changes the width, so comparing widths alone shows whether the image was
    // reduced.
    if (image.width != fullWidth)
        engine::Debug::Log("The painting of " + std::to_string(fullWidth) + " x " + std::to_string(fullHeight) +
                           " is stored at " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                           " to fit in " + std::to_string(limit) + " bytes");
    return png;
}
