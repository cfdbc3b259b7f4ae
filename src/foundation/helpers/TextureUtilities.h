// TextureUtilities: readable copies of textures, turned the way a camera image needs.
#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace ZestLib {

struct TextureUtilities {
    /// How a copy is turned: as it is, half a turn, a quarter turn clockwise, a quarter turn anticlockwise.
    enum class Orientation { Landscape = 0, LandscapeFlipped = 1, Portrait = 2, PortraitFlipped = 3 };

    /// A new texture with the pixels of `input` that can be read (also when `input` keeps none in memory:
    /// they are read back from the drawing backend), flipped vertically when asked, then turned by
    /// `orientation`: 1 to 3 as their Orientation, any other value as Landscape. The caller owns the copy;
    /// null, logged, when there is nothing to copy.
    static std::shared_ptr<engine::Texture2D> ConvertTextureToReadable(const std::shared_ptr<engine::Texture2D>& input,
                                                                       bool requiresVerticalFlip, int orientation);
};

} // namespace ZestLib
