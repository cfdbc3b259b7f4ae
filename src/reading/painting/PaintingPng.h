// PaintingPng: a painting's PNG made small enough for the artifact cache, which keeps no record of its
// item limit or more (and drops the earlier copy when one is stored).
#pragma once

#include "engine/image/PngLevel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Texture2D;
}

struct PaintingPng {
    /// Halving stops at this width: below it a painting is no longer worth keeping.
    static constexpr int kMinWidth = 128;

    /// The PNG of the texture at highest compression; when that is `limit` bytes or more, of the picture
    /// halved in size until it is below (logged with both sizes). Empty, with an error logged, when even
    /// the smallest allowed size is too large.
    static std::vector<std::uint8_t> EncodeToFit(const engine::Texture2D& texture, std::size_t limit);
    /// Each pixel the mean of a 2 x 2 block (an odd last row or column is dropped).
    static engine::DecodedImage Halve(const engine::DecodedImage& image);
};
