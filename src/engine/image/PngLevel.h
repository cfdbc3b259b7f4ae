// PNG encoding at a chosen zlib level, for pictures that must be stored small.
#pragma once

#include "engine/image/ImageCodec.h"

#include <cstdint>
#include <vector>

namespace engine {

/// As EncodePng, at zlib level 0..9 (clamped; 9 is the smallest file), with the filter libpng picks per row.
std::vector<std::uint8_t> EncodePng(const DecodedImage& image, int compressionLevel);

} // namespace engine
