/*
 * Converts between PNG or JPG bytes and packed 8-bit pixel buffers through libpng and libjpeg.
 * Decoding reads the header, checks the size against the limits, and then allocates pixels and
 * decodes into them; DecodeImage picks the decoder from the leading bytes. Encoding starts with a
 * check that the buffer length agrees with the stated size, because the libraries read rows by
 * pointer and cannot check it themselves. Fatal errors in libjpeg and in the row-by-row PNG writer
 * come back by longjmp, and the callers see them as an empty result.
 */
#include "engine/image/ImageCodec.h"
#include "engine/image/PngLevel.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes 64-bit sides so that the product does not overflow for sizes read from a header. The sides
// and the area are separate limits: with the defaults, 8192x8192 passes on each side but its
// 67,108,864 pixels exceed 16,777,216, while 8192x2048 is exactly at the limit and passes.
bool WithinLimits(std::int64_t w, std::int64_t h, const DecodeLimits& limits, std::string* error) {
    if (w <= 0 || h <= 0) {
        SetError(error, "image has no pixels");
        return false;
    }
    if (w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxPixels) {
        SetError(error, "image of " + std::to_string(w) + "x" + std::to_string(h) + " is over the size limit");
        return false;
    }
    return true;
}

// Requires tightly packed rows, with no padding: a 2x2 RGBA image must hold exactly 16 bytes. The
// sides are tested before the product, so a negative one never reaches the cast to size_t.
bool BufferMatches(const DecodedImage& image) {
    return image.width > 0 && image.height > 0 && (image.channels == 3 || image.channels == 4) &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * image.channels;
}

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back to the
// decode or encode frame, which holds only trivially destructible locals.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and JpegErrorExit casts it
    // to the whole JpegError to reach jump and message.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // The text is formatted into JpegError before the jump, since the landing code reads it from
    // there. The 1 makes setjmp appear to return non-zero, which selects the cleanup branch.
    std::longjmp(err->jump, 1);
}

// Receives libjpeg's warnings and trace messages and drops them, so damage that libjpeg can work
// around does not fail a decode; what it cannot work around goes through error_exit.
void JpegSilence(j_common_ptr, int) {}

bool DecodeJpgInto(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, DecodedImage& out,
                   std::string* error) {
    jpeg_decompress_struct info;
    JpegError err;
    err.message[0] = 0;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    // Must be set before the first libjpeg call that can fail, because JpegErrorExit jumps to
    // whatever this stored. It returns 0 on the direct pass and 1 after an error.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        // Fills in the libjpeg message where no reason has been recorded yet.
        if (error && !error->size()) *error = err.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The dimensions are known once the header is read, so an oversized picture is turned away
    // before the resize below takes memory for it.
    if (!WithinLimits(info.image_width, info.image_height, limits, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set between reading the header, which fills in defaults, and starting the
    // decompressor. Greyscale files are expanded too, so the three-channel buffer size below holds
    // for them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.channels = 3;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    while (info.output_scanline < info.output_height) {
        // output_scanline is advanced by jpeg_read_scanlines, so it serves as both loop counter
        // and row index. For a 10-pixel-wide image, row 2 starts at byte 60.
        JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Expects rgb to hold width * height * 3 bytes whatever image.channels says; image supplies the
// dimensions. The output memory is allocated by libjpeg and passed out through buffer, so
// releasing it is the caller's job.
bool EncodeJpgInto(const DecodedImage& image, int quality, std::uint8_t*& buffer, unsigned long& size,
                   const std::uint8_t* rgb) {
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The order matters: the defaults are derived from in_color_space, so that is set first, and
    // they include a quality setting, so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

ImageFileKind SniffImage(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Each length test comes before the bytes are read, so short or empty input falls through to
    // Unknown.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return ImageFileKind::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFileKind::Jpg;
    return ImageFileKind::Unknown;
}

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                                      std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, std::string("not a readable PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    if (!WithinLimits(image.width, image.height, limits, error)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Asks libpng to convert whatever the file stores, such as palette, grey or 16-bit samples, to
    // four 8-bit channels. It must be set before PNG_IMAGE_SIZE, which works out the buffer size
    // from the format: 3x2 pixels need 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        SetError(error, std::string("broken PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<DecodedImage> DecodeJpg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                                      std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no JPG data");
        return std::nullopt;
    }
    DecodedImage out;
    // Collects the reason separately so that the prefix can be put before it, whether it came from
    // the size check or from libjpeg.
    std::string reason;
    if (!DecodeJpgInto(bytes.data(), bytes.size(), limits, out, &reason)) {
        SetError(error, "JPG not decoded: " + reason);
        return std::nullopt;
    }
    return out;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                                        std::string* error) {
    switch (SniffImage(bytes)) {
    case ImageFileKind::Png: return DecodePng(bytes, limits, error);
    case ImageFileKind::Jpg: return DecodeJpg(bytes, limits, error);
    case ImageFileKind::Unknown: break;
    }
    SetError(error, "neither a PNG nor a JPG");
    return std::nullopt;
}

std::vector<std::uint8_t> EncodePng(const DecodedImage& source) {
    if (!BufferMatches(source)) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = source.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng just reports the byte count, so the picture is encoded twice: once
    // to measure and once to write into a vector of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.pixels.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

namespace {
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the vector given to png_set_write_fn; libpng calls this repeatedly with
    // successive pieces of the file, so they are appended in order.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// An empty function rather than null, because for null libpng installs its own flush, which treats
// the io pointer as a FILE*.
void FlushPng(png_structp) {}
// libpng requires its error handler not to return; this jumps to the setjmp in EncodePng.
[[noreturn]] void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}
} // namespace

std::vector<std::uint8_t> EncodePng(const DecodedImage& source, int compressionLevel) {
    if (!BufferMatches(source)) return {};
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // After a longjmp only `out` (not a trivially destructible local) is touched, through its address.
    std::vector<std::uint8_t>* result = &out;
    // If info is null the setjmp is skipped and the same branch cleans up. After an error it also
    // discards the partial file already appended to the vector.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        result->clear();
        return {};
    }
    png_set_write_fn(png, result, AppendPng, FlushPng);
    // Clamping turns 12 into 9 and -1 into 0, so zlib's special value -1 for its default level
    // cannot be chosen here.
    png_set_compression_level(png, std::clamp(compressionLevel, 0, 9));
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height), 8,
                 source.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(source.width) * source.channels;
    for (int y = 0; y < source.height; ++y)
        png_write_row(png, const_cast<png_bytep>(source.pixels.data() + stride * static_cast<std::size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeJpg(const DecodedImage& source, int quality) {
    if (!BufferMatches(source)) return {};
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* pixels = source.pixels.data();
    if (source.channels == 4) {
        rgb.resize(static_cast<std::size_t>(source.width) * source.height * 3);
        // Drops every fourth byte, since the JPG path takes three channels: pixel 2 moves from
        // source bytes 8..10 to bytes 6..8. RGB input skips this copy and is read in place.
        for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) std::memcpy(&rgb[i * 3], &source.pixels[i * 4], 3);
        pixels = rgb.data();
    }
    std::uint8_t* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeJpgInto(source, std::clamp(quality, 1, 100), buffer, size, pixels);
    std::vector<std::uint8_t> out;
    // Copies the result into a vector because libjpeg allocated the buffer with malloc, which a
    // vector cannot take over; for the same reason it is released with free and not delete.
    if (ok && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace engine
