// Vector pictures: an SVG document as an asset, its rasterising into a texture, and the UI graphic showing
// one.
#pragma once
#include "engine/image/Asset.h"
#include "engine/math/Vector.h"
#include "engine/render/Graphic.h"
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;

class VectorSprite : public Asset {
public:
    static constexpr int kMaxRasterSide = 8192;

    /// nullptr, with a logged error naming `origin`, when the text is not a readable SVG document.
    static std::shared_ptr<VectorSprite> FromSvg(std::string svg, std::string_view origin = "the SVG document");
    /// From an SVG file, named by the file's stem; nullptr, logged, when unreadable. Also the loader of
    /// the "vectorsprites" resource kind (".svg").
    static std::shared_ptr<VectorSprite> Load(const std::string& path);
    const std::string& Svg() const { return svg_; }
    /// The document's own size in pixels (its view box's when it gives only that); zero when it gives none.
    Vector2 Size() const { return size_; }
    /// The picture scaled to fill width x height pixels (RGBA32, straight alpha); nullptr, with a
    /// logged error, for a size outside 1..kMaxRasterSide.
    std::shared_ptr<Texture2D> Rasterize(int width, int height) const;

private:
    VectorSprite() = default;
    std::string svg_;
    std::shared_ptr<void> doc_; // the parsed document
    Vector2 size_;
};

/// A UI graphic showing a vector sprite tinted by its colour; the drawing backend rasterises it at the
/// rect's size when drawn.
/// How an SVG file becomes a texture and a sprite, from the optional sidecar "<file>.svg.json"
/// {"scale": s, "pixelsPerUnit": p, "pivot": [x, y]}, every key optional.
struct SvgImport {
    static constexpr float kMaxScale = 16;
    /// Raster pixels per document pixel, in (0, kMaxScale].
    float scale = 2;
    /// Above 0.
    float pixelsPerUnit = 100;
    /// Normalised within the picture, each coordinate in [0, 1].
    Vector2 pivot{0.5f, 0.5f};

    /// The sidecar beside `svg`, or the defaults when there is none. A sidecar that is not JSON or holds
    /// a value of the wrong kind or out of range is logged and the defaults are used whole.
    static SvgImport ForFile(const std::filesystem::path& svg);
};

/// The SVG file rasterised once at its document size times the sidecar's scale, named after the file.
/// A file that cannot be read, does not parse or gives no size is logged naming the file and loads as
/// the "MissingArtwork_slug" resource instead; nullptr only when that is missing too.
std::shared_ptr<Texture2D> LoadSvgTexture(const std::filesystem::path& svg);
std::shared_ptr<Texture2D> LoadSvgTexture(const std::filesystem::path& svg, const SvgImport& import);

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
