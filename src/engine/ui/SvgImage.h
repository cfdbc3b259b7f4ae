// Vector pictures: an SVG document as an asset, its rasterising into a texture, and the UI graphic showing
// one.
#pragma once
#include "engine/image/Asset.h"
#include "engine/math/Vector.h"
#include "engine/render/Graphic.h"
#include <memory>
#include <string>

namespace engine {

class Texture2D;

class VectorSprite : public Asset {
public:
    static constexpr int kMaxRasterSide = 8192;

    /// nullptr, with a logged error, when the text is not a readable SVG document.
    static std::shared_ptr<VectorSprite> FromSvg(std::string svg);
    /// From an SVG file, named by the file's stem; nullptr, logged, when unreadable. Also the loader of
    /// the "vectorsprites" resource kind (".svg").
    static std::shared_ptr<VectorSprite> Load(const std::string& path);
    const std::string& Svg() const { return svg_; }
    /// The document's own size in pixels; zero when it gives none.
    Vector2 Size() const { return size_; }
    /// The picture scaled to fill width x height pixels (RGBA32, straight alpha); nullptr, with a
    /// logged error, for a size outside 1..kMaxRasterSide.
    std::shared_ptr<Texture2D> Rasterize(int width, int height) const;

private:
    VectorSprite() = default;
    std::string svg_;
    Vector2 size_;
};

/// A UI graphic showing a vector sprite tinted by its colour; the drawing backend rasterises it at the
/// rect's size when drawn.
class SvgImage : public Graphic {
public:
    const std::shared_ptr<VectorSprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<VectorSprite> sprite);
    /// The sprite at the rect's size in whole pixels; nullptr without a sprite or with an empty rect.
    std::shared_ptr<Texture2D> RasterizeForRect() const;

private:
    std::shared_ptr<VectorSprite> sprite_;
};

} // namespace engine
