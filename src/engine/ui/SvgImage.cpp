/*
 * Parses SVG text with librsvg, keeps the parsed document in a sprite and draws it through Cairo
 * into textures of a requested pixel size. VectorSprite::Load reads a file and passes its text to
 * FromSvg, after which Rasterize can run repeatedly on the same document. LoadSvgTexture joins
 * these steps, scaling by an optional JSON sidecar and falling back to a placeholder resource on
 * failure. SvgImage takes the pixel size from its own rectangle instead. A failed load or drawing
 * comes back as a null pointer, so callers must test for it.
 */
#include "engine/ui/SvgImage.h"

#include "engine/animation/AssetLoading.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/AssetFiles.h"
#include "engine/resources/Resources.h"

#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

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
            // The message is copied because g_error_free releases it with the error.
            error = err->message ? err->message : "unreadable";
            g_error_free(err);
        }
    }
    ~Handle() {
        // Null after a failed parse, and also once FromSvg has taken the document over.
        if (h) g_object_unref(h);
    }
    // A copy would release the same reference twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// The variable exists for its initialiser, which registers the loader during static initialisation
// without an explicit call.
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
    // The path goes along as the origin so that a parse error names the file. The name is set only
    // here, not by FromSvg.
    auto sprite = FromSvg(std::string(bytes->begin(), bytes->end()), path);
    if (sprite) sprite->SetName(std::filesystem::path(path).stem().string());
    return sprite;
}

std::shared_ptr<VectorSprite> VectorSprite::FromSvg(std::string svg, std::string_view origin) {
    Handle doc(svg);
    if (!doc.h) {
        Debug::LogError("Cannot read " + std::string(origin) + ": " + doc.error);
        return nullptr;
    }
    std::shared_ptr<VectorSprite> sprite(new VectorSprite());
    double w = 0, h = 0;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(doc.h, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    // Fails when the width and height cannot be turned into pixels, as with percentages. A
    // document with only the view box "0 0 24 24" then gets the size 24 x 24; with no view box
    // either, size_ keeps its default.
    if (rsvg_handle_get_intrinsic_size_in_pixels(doc.h, &w, &h))
        sprite->size_ = Vector2(static_cast<float>(w), static_cast<float>(h));
    else if (hasViewBox) // a document with only a view box is as large as the box in user units
        sprite->size_ = Vector2(static_cast<float>(viewBox.width), static_cast<float>(viewBox.height));
    // The text is moved only now, after parsing has read it. Below, exchange empties doc.h so that
    // Handle's destructor skips the document, and the shared pointer's deleter releases it with
    // its last owner.
    sprite->svg_ = std::move(svg);
    // The parsed document stays with the sprite, so rasterising never parses again.
    sprite->doc_ = std::shared_ptr<void>(std::exchange(doc.h, nullptr), [](void* h) { g_object_unref(h); });
    return sprite;
}

std::shared_ptr<Texture2D> VectorSprite::Rasterize(int width, int height) const {
    // Checked before anything is allocated: at the largest size the Cairo surface alone takes 8192
    // * 8192 * 4 = 268,435,456 bytes.
    if (width < 1 || height < 1 || width > kMaxRasterSide || height > kMaxRasterSide) {
        Debug::LogError("SVG raster size out of range.", this);
        return nullptr;
    }
    auto* doc = static_cast<RsvgHandle*>(doc_.get());
    if (!doc) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Covers the whole surface, so librsvg fits the document to the requested pixels whatever its
    // own size.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* err = nullptr;
    const bool ok = rsvg_handle_render_document(doc, cr, &viewport, &err);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly, so that pending drawing
    // has reached it.
    cairo_surface_flush(surface);
    std::shared_ptr<Texture2D> tex;
    if (!ok) {
        Debug::LogError(
            std::string("Cannot draw the SVG document: ") + (err && err->message ? err->message : ""), this);
    } else {
        tex = std::make_shared<Texture2D>(width, height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows may be padded, so they are stepped by the stride and not by width * 4.
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Cairo rows run top-down with premultiplied native-endian ARGB; textures run bottom-up.
            const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t px;
                // Read as one 32-bit value, so the shifts below find each channel in either byte
                // order.
                std::memcpy(&px, row + x * 4, 4);
                const std::uint8_t a = px >> 24;
                // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64
                // gives (64 * 255 + 64) / 128 = 128. Zero alpha gives 0 instead of dividing by
                // zero, and the cap keeps the result within a byte.
                auto un = [a](std::uint32_t c) {
                    if (a == 255) return static_cast<std::uint8_t>(c);
                    return static_cast<std::uint8_t>(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0);
                };
                // Flips the rows: with a height of 4, Cairo's row 0 lands in row 3.
                pixels[static_cast<std::size_t>(height - 1 - y) * width + x] =
                    Color32(un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), a);
            }
        }
        tex->SetPixels32(pixels);
        tex->SetName(Name());
    }
    if (err) g_error_free(err);
    // Only after the pixels are copied, since data points into the surface.
    cairo_surface_destroy(surface);
    return tex;
}

SvgImport SvgImport::ForFile(const std::filesystem::path& svg) {
    auto sidecar = svg;
    // Appended, not replaced: "icon.svg" looks for "icon.svg.json".
    sidecar += ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sidecar, ec)) return {};
    const auto bytes = ReadFileBytes(sidecar.string());
    if (!bytes) return {};
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
    // into a problem.
    const auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    SvgImport out;
    std::string problem;
    auto number = [&](const char* key, float& into, float low, float high, bool lowOpen) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A value that is not a number becomes NaN, which fails the comparisons and is reported as
        // out of range. An absent key keeps its default. With lowOpen the lower bound itself is
        // refused, so a scale of 0 fails while 16 passes.
        const double v = it->is_number() ? it->get<double>() : std::nan("");
        if (!(lowOpen ? v > low : v >= low) || !(v <= high)) problem = std::string("\"") + key + "\" is out of range";
        else into = static_cast<float>(v);
    };
    if (!j.is_object()) {
        problem = "it is not a JSON object";
    } else {
        number("scale", out.scale, 0, kMaxScale, true);
        number("pixelsPerUnit", out.pixelsPerUnit, 0, 1e5f, true);
        if (auto it = j.find("pivot"); it != j.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
                problem = "\"pivot\" is not two numbers";
            } else {
                const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
                if (x >= 0 && x <= 1 && y >= 0 && y <= 1) out.pivot = Vector2(static_cast<float>(x), static_cast<float>(y));
                else problem = "\"pivot\" is out of range";
            }
        }
    }
    // One bad value discards the good ones too: scale 3 with pivot [2, 0] returns the default
    // scale of 2. A later problem overwrites an earlier one, so the log names only the last.
    if (problem.empty()) return out;
    Debug::LogError("Ignoring the sidecar " + sidecar.string() + ": " + problem + "; using the defaults");
    return {};
}

std::shared_ptr<Texture2D> LoadSvgTexture(const std::filesystem::path& svg) { return LoadSvgTexture(svg, SvgImport::ForFile(svg)); }

std::shared_ptr<Texture2D> LoadSvgTexture(const std::filesystem::path& svg, const SvgImport& import) {
    static constexpr std::string_view kMissing = "MissingArtwork_slug";
    std::shared_ptr<Texture2D> texture;
    if (auto sprite = VectorSprite::Load(svg.string())) {
        const Vector2 size = sprite->Size() * import.scale;
        // 0.5 is the smallest size that lround takes to 1, so rounding cannot pass 0 to Rasterize.
        // A 24 x 24 document at scale 2 becomes 48 x 48; one scaled past kMaxRasterSide is refused
        // there and ends in the placeholder.
        if (size.x >= 0.5f && size.y >= 0.5f)
            texture = sprite->Rasterize(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
        else
            Debug::LogError("The SVG file " + svg.string() + " gives no size");
    }
    if (texture) return texture;
    Debug::LogError("The SVG file " + svg.string() + " loads as " + std::string(kMissing));
    // Keeps the placeholder's own file from falling back to itself.
    if (svg.stem() == kMissing) return nullptr;
    return Resources::Load<Texture2D>(kMissing);
}

void SvgImage::SetSprite(std::shared_ptr<VectorSprite> sprite) {
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

std::shared_ptr<Texture2D> SvgImage::RasterizeForRect() const {
    const Rect r = LocalRect();
    const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    // An empty rect is ordinary in a layout, so it returns here before Rasterize would log an
    // error; a width of 0.4 rounds to 0 and counts as empty.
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
    // Writing through SetSprite also marks the vertices dirty.
    type.Base<engine::Graphic>().SerializedProperty("Sprite", &SvgImage::GetSprite, &SvgImage::SetSprite);
}
