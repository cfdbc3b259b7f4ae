// ReadableCopy: a new texture whose pixels can be read, from any texture, turned and flipped as asked.
#pragma once

#include <memory>

namespace engine {

class RenderTexture;
class Texture2D;

/// How the copy is turned: Landscape as it is, LandscapeFlipped half a turn, Portrait a quarter turn
/// clockwise, PortraitFlipped a quarter turn anticlockwise (the two portrait ones swap width and height).
enum class TextureOrientation { Landscape = 0, LandscapeFlipped = 1, Portrait = 2, PortraitFlipped = 3 };

/// The copy is the caller's. A readable texture is copied from its memory; one whose memory was dropped
/// is read back from the drawing backend (Texture2D::GetReadBack), and gives null, logged, without one.
/// The vertical flip is done first, then the turn.
std::shared_ptr<Texture2D> ReadableCopy(const std::shared_ptr<Texture2D>& texture, bool flipVertically = false,
                                        TextureOrientation orientation = TextureOrientation::Landscape);
/// The same from a render texture's pixels (which the drawing backend reads back after each render).
std::shared_ptr<Texture2D> ReadableCopy(const RenderTexture& texture, bool flipVertically = false,
                                        TextureOrientation orientation = TextureOrientation::Landscape);

} // namespace engine
