/*
 * Stores a picture as one packed byte array with the bottom row first, and converts to and from
 * Color at each pixel access through Read and Write. Public methods check readability and bounds;
 * Read, Write and Offset rely on that and check nothing. Pixel writes do not touch the pending
 * region: a caller finishes its edits with Apply, and the region gathers until TakePendingUpload
 * empties it. Decoded files and encoder input run top-down, so FromImage and ToImage flip the
 * rows.
 */
#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

int PixelSize(TextureFormat f) {
    switch (f) {
    case TextureFormat::RGBA32: return 4;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::RGBAFloat: return 16;
    }
    return 4;
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) { Reinitialize(width, height, format); }

namespace {
// One slot shared by all textures, created on first use so that it does not depend on the
// initialisation order of other statics. Nothing here locks it.
Texture2D::ReadBack& ReadBackSlot() {
    static Texture2D::ReadBack readBack;
    return readBack;
}
} // namespace

void Texture2D::SetReadBack(ReadBack readBack) {
    ReadBackSlot() = std::move(readBack);
}

const Texture2D::ReadBack& Texture2D::GetReadBack() {
    return ReadBackSlot();
}

// The caller's vector comes back holding the previous pixels, so two buffers can be alternated
// without allocating. The size must match because width_, height_ and format_ stay as they are.
bool Texture2D::SwapRawData(std::vector<std::uint8_t>& bytes) {
    if (!readable_ || bytes.size() != data_.size()) return false;
    data_.swap(bytes);
    Apply();
    return true;
}

// Also makes a texture readable again after Apply dropped its memory. The filter and the apply
// count are kept.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    if (width < 0 || height < 0) {
        Debug::LogError("Texture2D: negative size " + std::to_string(width) + "x" + std::to_string(height), this);
        width = height = 0;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    pixelSize_ = PixelSize(format);
    readable_ = true;
    // The cast makes the whole product size_t, so large sizes do not overflow int.
    data_.assign(static_cast<std::size_t>(width) * height * pixelSize_, 0);
    // A region gathered for the old size could lie outside the new one, so it is forgotten; new
    // content needs an Apply before it shows as pending.
    pending_ = {};
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(bytes, limits)) return nullptr;
    return texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    std::string error;
    // Decodes into a separate image first, so a failure leaves the present pixels alone.
    auto image = DecodeImage(bytes, limits, &error);
    if (!image) {
        Debug::LogError("Texture2D: image not loaded: " + error, this);
        return false;
    }
    FromImage(*image);
    return true;
}

// Turns the file's top-down rows over: with height 3, image row 0 goes to texture row 2. Whole
// rows can be copied because the chosen format has the same number of bytes per pixel as the
// image.
void Texture2D::FromImage(const DecodedImage& image) {
    Reinitialize(image.width, image.height, image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    const std::size_t row = static_cast<std::size_t>(width_) * pixelSize_;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&data_[static_cast<std::size_t>(height_ - 1 - y) * row], &image.pixels[y * row], row);
}

// Needed before any pixel access, since a dropped texture keeps its width and height while data_
// is empty, and a bounds test alone would let the access through.
bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Debug::LogError(std::string("Texture2D: ") + what + " refused: the texture is not readable", this);
    return false;
}

// Expects x and y inside the texture. At width 5 in RGB24, pixel (2, 1) is at (1 * 5 + 2) * 3 =
// 21.
std::size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * width_ + x) * pixelSize_;
}

Color Texture2D::Read(int x, int y) const {
    const std::uint8_t* p = &data_[Offset(x, y)];
    switch (format_) {
    case TextureFormat::RGBA32: return Color(Color32{p[0], p[1], p[2], p[3]});
    case TextureFormat::RGB24: return Color(Color32{p[0], p[1], p[2], 255});
    case TextureFormat::RGBAFloat: {
        Color c;
        // Copied bytewise because data_ is a byte array; it relies on a Color filling the 16 bytes
        // that PixelSize reserves.
        std::memcpy(&c, p, sizeof c);
        return c;
    }
    }
    return {};
}

void Texture2D::Write(int x, int y, Color c) {
    std::uint8_t* p = &data_[Offset(x, y)];
    switch (format_) {
    // Stores alpha and then shares the colour bytes with RGB24, which has no fourth byte to write.
    case TextureFormat::RGBA32: p[3] = Color32::ToByte(c.a); [[fallthrough]];
    case TextureFormat::RGB24:
        p[0] = Color32::ToByte(c.r);
        p[1] = Color32::ToByte(c.g);
        p[2] = Color32::ToByte(c.b);
        break;
    case TextureFormat::RGBAFloat: std::memcpy(p, &c, sizeof c); break;
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    // The zero-size test comes first because std::clamp needs its upper bound, here width_ - 1,
    // not to be below 0.
    if (!CheckReadable("GetPixel") || width_ == 0 || height_ == 0) return {};
    return Read(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Write(x, y, color);
}

std::vector<Color> Texture2D::GetPixels(RectInt block) const {
    if (!CheckReadable("GetPixels")) return {};
    // Inside accepts an all-zero rectangle, so emptiness is tested separately. As a result, asking
    // for all pixels of a 0 x 0 texture logs this error.
    if (!Inside(block, {0, 0, width_, height_}) || IsEmpty(block)) {
        Debug::LogError("Texture2D: GetPixels block lies outside the texture", this);
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(block.width) * block.height);
    for (int y = block.y; y < block.YMax(); ++y)
        for (int x = block.x; x < block.XMax(); ++x) out.push_back(Read(x, y));
    return out;
}

void Texture2D::SetPixels(RectInt block, std::span<const Color> colors) {
    if (!CheckReadable("SetPixels")) return;
    // Both conditions are checked before the first write, so a refused call changes nothing.
    if (!Inside(block, {0, 0, width_, height_}) ||
        colors.size() != static_cast<std::size_t>(std::max(block.width, 0)) * std::max(block.height, 0)) {
        Debug::LogError("Texture2D: SetPixels block lies outside the texture or the colour count is wrong", this);
        return;
    }
    std::size_t i = 0;
    for (int y = block.y; y < block.YMax(); ++y)
        for (int x = block.x; x < block.XMax(); ++x) Write(x, y, colors[i++]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    std::vector<Color32> out;
    out.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(Color32(Read(x, y)));
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (colors.size() != static_cast<std::size_t>(width_) * height_) {
        Debug::LogError("Texture2D: SetPixels32 colour count does not match the size", this);
        return;
    }
    std::size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Write(x, y, Color(colors[i++]));
}

void Texture2D::Fill(Color color) {
    if (!CheckReadable("Fill")) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Write(x, y, color);
}

Color Texture2D::Sample(float u, float v) const {
    if (filter_ == FilterMode::Bilinear) return GetPixelBilinear(u, v);
    if (!CheckReadable("Sample") || width_ == 0 || height_ == 0) return {};
    const int x = static_cast<int>(std::floor(std::clamp(u, 0.0f, 1.0f) * width_));
    const int y = static_cast<int>(std::floor(std::clamp(v, 0.0f, 1.0f) * height_));
    // A coordinate of exactly 1 lands one past the end and is pulled back: at width 4, u = 0.5
    // gives column 2, while u = 1 gives 4 and then 3.
    return Read(std::min(x, width_ - 1), std::min(y, height_ - 1));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear") || width_ == 0 || height_ == 0) return {};
    // Texel centres sit at half-pixel positions.
    const float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
    // floor rather than a plain cast, as fx can be negative. At width 4, u = 0.5 gives fx = 1.5,
    // an even mix of columns 1 and 2; u = 0 gives -0.5, where columns -1 and 0 both clamp to 0 and
    // the edge colour results.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return Read(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)); };
    const Color bottom = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const Color top = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return bottom * (1 - ty) + top * ty;
}

void Texture2D::Apply(std::optional<RectInt> dirty, bool makeNoLongerReadable) {
    const RectInt whole{0, 0, width_, height_};
    // Keeps one bounding rectangle, not a list: 2x2 regions at (0, 0) and (6, 6) merge into 8x8 at
    // (0, 0), including the untouched pixels between them. Clipping first keeps the region inside
    // the texture.
    pending_ = Union(pending_, dirty ? Intersect(*dirty, whole) : whole);
    ++applyCount_;
    if (makeNoLongerReadable) {
        readable_ = false;
        data_.clear();
        // clear alone would keep the capacity; this asks for the memory to be given back.
        data_.shrink_to_fit();
    }
}

RectInt Texture2D::TakePendingUpload() {
    const RectInt r = pending_;
    pending_ = {};
    return r;
}

void Texture2D::CopyFrom(const Texture2D& source, RectInt block, int x, int y) {
    if (!CheckReadable("CopyFrom") || !source.CheckReadable("CopyFrom")) return;
    block = Intersect(block, {0, 0, source.width_, source.height_});
    for (int sy = block.y; sy < block.YMax(); ++sy)
        for (int sx = block.x; sx < block.XMax(); ++sx) {
            const int dx = x + sx - block.x, dy = y + sy - block.y;
            // Tested per pixel, so x and y may be negative or the block may overhang. Going
            // through Color lets the two textures have different formats.
            if (dx >= 0 && dy >= 0 && dx < width_ && dy < height_) Write(dx, dy, source.Read(sx, sy));
        }
}

// An unreadable or 0 x 0 texture yields an image with no pixels, which the encoders answer with an
// empty result.
DecodedImage Texture2D::ToImage(bool withAlpha) const {
    DecodedImage image;
    if (!CheckReadable("encoding")) return image;
    image.width = width_;
    image.height = height_;
    // RGB24 has no stored alpha, so it gives three channels even when alpha is asked for.
    image.channels = withAlpha && format_ != TextureFormat::RGB24 ? 4 : 3;
    image.pixels.resize(static_cast<std::size_t>(width_) * height_ * image.channels);
    std::size_t i = 0;
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const Color32 c = Color32(Read(x, y));
            image.pixels[i++] = c.r;
            image.pixels[i++] = c.g;
            image.pixels[i++] = c.b;
            if (image.channels == 4) image.pixels[i++] = c.a;
        }
    return image;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(ToImage(true)); }
// Asks for three channels at once, which spares EncodeJpg its alpha-stripping copy.
std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const { return EncodeJpg(ToImage(false), quality); }

} // namespace engine

ZS_REFLECT(engine::TextureFormat) {
    using engine::TextureFormat;
    type.Enum("RGBA32", TextureFormat::RGBA32).Enum("RGB24", TextureFormat::RGB24).Enum("RGBAFloat", TextureFormat::RGBAFloat);
}

ZS_REFLECT(engine::FilterMode) { type.Enum("Point", engine::FilterMode::Point).Enum("Bilinear", engine::FilterMode::Bilinear); }

ZS_REFLECT(engine::Texture2D) {
    using engine::Texture2D;
    // Size, format and readability are registered with getters alone; the filter mode also has a
    // setter.
    type.Base<engine::Asset>()
        .Property("Width", &Texture2D::Width)
        .Property("Height", &Texture2D::Height)
        .Property("Format", &Texture2D::Format)
        .Property("IsReadable", &Texture2D::IsReadable)
        .Property("FilterMode", &Texture2D::GetFilterMode, &Texture2D::SetFilterMode)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("GetPixelBilinear", &Texture2D::GetPixelBilinear);
}
