// PNG and JPG decoding and encoding of 8-bit RGB/RGBA pixel buffers, with limits on decoded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// 8-bit pixels, rows from the top of the picture down (the files' own order).
struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 4; // 3: RGB, 4: RGBA
    std::vector<std::uint8_t> pixels;
};

/// Checked against the file's header before any pixel memory is taken.
struct DecodeLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    std::int64_t maxPixels = 4096LL * 4096LL;
};

enum class ImageFileKind { Unknown, Png, Jpg };

ImageFileKind SniffImage(std::span<const std::uint8_t> bytes);

/// PNG gives RGBA (alpha 255 where the file has none); JPG gives RGB. On failure the reason goes to error.
std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {},
                                      std::string* error = nullptr);
std::optional<DecodedImage> DecodeJpg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {},
                                      std::string* error = nullptr);
/// Decodes by the file's signature.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {},
                                        std::string* error = nullptr);

/// Empty on failure (bad buffer size or channel count).
std::vector<std::uint8_t> EncodePng(const DecodedImage& image);
/// quality 1..100 (clamped); an RGBA image loses its alpha.
std::vector<std::uint8_t> EncodeJpg(const DecodedImage& image, int quality = 75);

} // namespace engine
