#include "engine/ui/SvgImage.h"

#include "engine/animation/AssetLoading.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// One parsed document, released on scope exit.
struct Handle {
    RsvgHandle* h = nullptr;
    std::string error;
    explicit Handle(const std::string& svg) {
        GError* err = nullptr;
        h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
        if (err) {
            error = err->message ? err->message : "unreadable";
            g_error_free(err);
        }
    }
    ~Handle() {
        if (h) g_object_unref(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

[[maybe_unused]] const bool registered = [] {
    Resources::RegisterLoader<VectorSprite>("vectorsprites", {".svg"}, [](const std::filesystem::path& p) {
        return VectorSprite::Load(p.string());
    });
    return true;
}();

} // namespace

std::shared_ptr<VectorSprite> VectorSprite::Load(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    auto sprite = FromSvg(std::string(bytes->begin(), bytes->end()));
    if (sprite) sprite->SetName(std::filesystem::path(path).stem().string());
    return sprite;
}

std::shared_ptr<VectorSprite> VectorSprite::FromSvg(std::string svg) {
    Handle doc(svg);
    if (!doc.h) {
        Debug::LogError("Cannot read the SVG document: " + doc.error);
        return nullptr;
    }
    std::shared_ptr<VectorSprite> sprite(new VectorSprite());
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(doc.h, &w, &h))
        sprite->size_ = Vector2(static_cast<float>(w), static_cast<float>(h));
    sprite->svg_ = std::move(svg);
    return sprite;
}

std::shared_ptr<Texture2D> VectorSprite::Rasterize(int width, int height) const {
    if (width < 1 || height < 1 || width > kMaxRasterSide || height > kMaxRasterSide) {
        Debug::LogError("SVG raster size out of range.", this);
        return nullptr;
    }
    Handle doc(svg_);
    if (!doc.h) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* err = nullptr;
    const bool ok = rsvg_handle_render_document(doc.h, cr, &viewport, &err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::shared_ptr<Texture2D> tex;
    if (!ok) {
        Debug::LogError(
            std::string("Cannot draw the SVG document: ") + (err && err->message ? err->message : ""), this);
    } else {
        tex = std::make_shared<Texture2D>(width, height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Cairo rows run top-down with premultiplied native-endian ARGB; textures run bottom-up.
            const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t px;
                std::memcpy(&px, row + x * 4, 4);
                const std::uint8_t a = px >> 24;
                auto un = [a](std::uint32_t c) {
                    return static_cast<std::uint8_t>(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)
                                                       : 0);
                };
                pixels[static_cast<std::size_t>(height - 1 - y) * width + x] =
                    Color32(un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), a);
            }
        }
        tex->SetPixels32(pixels);
        tex->SetName(Name());
    }
    if (err) g_error_free(err);
    cairo_surface_destroy(surface);
    return tex;
}

void SvgImage::SetSprite(std::shared_ptr<VectorSprite> sprite) {
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

std::shared_ptr<Texture2D> SvgImage::RasterizeForRect() const {
    const Rect r = LocalRect();
    const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    if (!sprite_ || w < 1 || h < 1) return nullptr;
    return sprite_->Rasterize(w, h);
}

} // namespace engine

ZS_REFLECT(engine::VectorSprite) {
    using engine::VectorSprite;
    type.Base<engine::Asset>()
        .Property("Svg", &VectorSprite::Svg)
        .Property("Size", &VectorSprite::Size)
        .Method("Rasterize", &VectorSprite::Rasterize);
    // Scene files name a vector sprite by its resource name.
    engine::ResourceJsonCodec<VectorSprite>(type, [](const VectorSprite& s) { return s.Name(); });
}

ZS_REFLECT(engine::SvgImage) {
    using engine::SvgImage;
    type.Base<engine::Graphic>().Property("Sprite", &SvgImage::GetSprite, &SvgImage::SetSprite);
}
