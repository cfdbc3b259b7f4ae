/*
 * Makes readable copies by first finding a source with pixels in memory, either the texture itself
 * or a read-back from the drawing backend, then passing it to Turned, which flips and rotates
 * pixel by pixel. Name and filter mode carry over to what Turned makes.
 */
#include "engine/video/ReadableCopy.h"

#include "engine/core/Debug.h"
#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"

namespace engine {

namespace {

std::shared_ptr<Texture2D> Turned(const Texture2D& source, bool flip, TextureOrientation orientation) {
    const int w = source.Width(), h = source.Height();
    const bool portrait = orientation == TextureOrientation::Portrait || orientation == TextureOrientation::PortraitFlipped;
    // The portrait turns swap the sides: 640 x 360 becomes 360 x 640.
    auto out = std::make_shared<Texture2D>(portrait ? h : w, portrait ? w : h, source.Format());
    out->SetName(source.Name());
    out->SetFilterMode(source.GetFilterMode());
    // With nothing to turn, the block is copied directly, without the detour through Color values.
    if (!flip && orientation == TextureOrientation::Landscape) {
        out->CopyFrom(source, {0, 0, w, h}, 0, 0);
        out->Apply();
        return out;
    }
    const std::vector<Color> in = source.GetPixels();
    std::vector<Color> turned(in.size());
    const int ow = out->Width();
    for (int y = 0; y < h; ++y) {
        const int sy = flip ? h - 1 - y : y; // row y of the flipped picture
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (orientation) {
            case TextureOrientation::Landscape: break;
            case TextureOrientation::LandscapeFlipped: tx = w - 1 - x; ty = h - 1 - y; break;
            case TextureOrientation::Portrait: tx = y; ty = w - 1 - x; break;        // clockwise, rows bottom-up
            case TextureOrientation::PortraitFlipped: tx = h - 1 - y; ty = x; break; // anticlockwise
            }
            // Portrait with w = 3, h = 2: the bottom right pixel (2, 0) goes to tx = 0, ty = 0,
            // the bottom left, as a clockwise turn should.
            turned[static_cast<std::size_t>(ty) * ow + tx] = in[static_cast<std::size_t>(sy) * w + x];
        }
    }
    out->SetPixels(turned);
    out->Apply();
    return out;
}

} // namespace

std::shared_ptr<Texture2D> ReadableCopy(const std::shared_ptr<Texture2D>& texture, bool flip, TextureOrientation orientation) {
    if (!texture) return nullptr;
    if (texture->IsReadable()) return Turned(*texture, flip, orientation);
    const auto& readBack = Texture2D::GetReadBack();
    std::shared_ptr<Texture2D> back = readBack ? readBack(texture) : nullptr;
    if (!back) {
        Debug::LogError("ReadableCopy: " + texture->Name() + " keeps no pixels and no drawing backend holds them; no copy made");
        return nullptr;
    }
    // The read-back already serves as the copy, so a second one is made only for a flip or turn.
    if (!flip && orientation == TextureOrientation::Landscape) return back;
    return Turned(*back, flip, orientation);
}

std::shared_ptr<Texture2D> ReadableCopy(const RenderTexture& texture, bool flip, TextureOrientation orientation) {
    return Turned(texture.Pixels(), flip, orientation);
}

} // namespace engine
