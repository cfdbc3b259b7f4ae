// Texture2D: a picture held as pixels in memory (8-bit RGBA or RGB, or float RGBA), with PNG/JPG in and out.
#pragma once

#include "engine/image/Asset.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/RectIntOps.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class RenderTexture;

enum class TextureFormat { RGBA32, RGB24, RGBAFloat };
enum class FilterMode { Point, Bilinear };

/// Pixel (0, 0) is the bottom-left corner. Pixel reads outside the texture clamp to its edge; writes
/// outside it are ignored. Writes change the memory copy at once; Apply marks what a drawing backend
/// must upload (the GPU copy is the backend's business and does not exist here).
class Texture2D : public Asset {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    /// A texture from PNG or JPG bytes (RGBA32 from PNG, RGB24 from JPG); nullptr, with a logged error,
    /// when the bytes do not decode or are over the limits.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    FilterMode GetFilterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode) { filter_ = mode; }
    /// A texture that is not readable refuses pixel reads and writes (an error each time).
    bool IsReadable() const { return readable_; }

    /// Replaces size, format and content (all transparent black).
    void Reinitialize(int width, int height, TextureFormat format);
    /// Replaces the content from PNG or JPG bytes; false, with a logged error, and unchanged content on failure.
    bool LoadImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Rows from the bottom up.
    std::vector<Color> GetPixels() const { return GetPixels({0, 0, width_, height_}); }
    /// A block; it must lie inside the texture (else an error and nothing).
    std::vector<Color> GetPixels(RectInt block) const;
    void SetPixels(std::span<const Color> colors) { SetPixels({0, 0, width_, height_}, colors); }
    /// colors holds block.width * block.height values, rows from the bottom up.
    void SetPixels(RectInt block, std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);
    /// Fills the whole texture with one colour.
    void Fill(Color color);

    /// Sample at normalised coordinates (0..1 across the texture, clamped) with the texture's filter.
    Color Sample(float u, float v) const;
    Color GetPixelBilinear(float u, float v) const;

    /// Marks the changed region for upload (the whole texture when none is given); with
    /// makeNoLongerReadable the pixel memory is dropped and reads are refused from then on.
    void Apply(std::optional<RectInt> dirty = std::nullopt, bool makeNoLongerReadable = false);
    /// The region applied since the backend last took it, and a counter of applies.
    RectInt PendingUpload() const { return pending_; }
    std::uint64_t ApplyCount() const { return applyCount_; }
    RectInt TakePendingUpload();

    /// Copies a block of another texture (both readable) to (x, y) here; parts outside are cut off.
    void CopyFrom(const Texture2D& source, RectInt block, int x, int y);

    /// Copies the source rectangle of the active render texture to (destX, destY) here.
    void ReadPixels(Rect source, int destX, int destY);

    /// 8-bit pixels top-down, for the encoders.
    DecodedImage ToImage(bool withAlpha = true) const;
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    /// The raw bytes, rows from the bottom up: 4, 3 or 16 bytes a pixel.
    std::span<const std::uint8_t> RawData() const { return data_; }
    /// Trades the pixel memory for `bytes` of exactly the same size (a whole new picture without a copy)
    /// and marks it for upload; false, and nothing changed, when the size differs or it is not readable.
    bool SwapRawData(std::vector<std::uint8_t>& bytes);

    /// The drawing backend's copy of a texture's uploaded pixels, for one whose memory was dropped:
    /// installed by the backend while it lives; null (none) otherwise. Main thread.
    using ReadBack = std::function<std::shared_ptr<Texture2D>(const std::shared_ptr<Texture2D>&)>;
    static void SetReadBack(ReadBack readBack);
    static const ReadBack& GetReadBack();

private:
    bool CheckReadable(const char* what) const;
    std::size_t Offset(int x, int y) const;
    Color Read(int x, int y) const;
    void Write(int x, int y, Color c);
    void FromImage(const DecodedImage& image);

    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    FilterMode filter_ = FilterMode::Bilinear;
    bool readable_ = true;
    int pixelSize_ = 4;
    std::vector<std::uint8_t> data_;
    RectInt pending_;
    std::uint64_t applyCount_ = 0;
};

} // namespace engine
