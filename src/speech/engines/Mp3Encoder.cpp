/*
 * Encodes mono 16-bit samples to MP3 in memory by driving LAME through its fixed order: create,
 * configure, initialise, encode in chunks, flush. Any step that reports an error ends the call
 * with an exception, and no partial output is returned.
 */
#include "speech/engines/Mp3Encoder.h"

#include <lame.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ZestLib {

namespace {

// Lets the unique_ptr close the encoder on every way out, including the exceptions thrown by
// Check.
struct LameClose {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

// Only negative values are errors, because the encode and flush calls return a byte count through
// the same channel.
void Check(int status, const char* step) {
    if (status < 0) throw std::runtime_error(std::string("LAME failed to ") + step + " (" + std::to_string(status) + ")");
}

} // namespace

std::vector<std::uint8_t> Mp3Encoder::EncodeMono(std::span<const std::int16_t> samples, int sampleRate, int abrPreset) {
    std::unique_ptr<lame_global_flags, LameClose> gf(lame_init());
    if (!gf) throw std::runtime_error("LAME could not start");
    Check(lame_set_num_channels(gf.get(), 1), "take one channel");
    Check(lame_set_in_samplerate(gf.get(), sampleRate), "take the sample rate");
    Check(lame_set_mode(gf.get(), MONO), "take mono");
    Check(lame_set_preset(gf.get(), abrPreset), "take the preset");
    // Routed nowhere: LAME's own messages would go to stderr.
    lame_set_errorf(gf.get(), nullptr);
    lame_set_debugf(gf.get(), nullptr);
    lame_set_msgf(gf.get(), nullptr);
    // Settings take effect here, so they must all be made before this call.
    Check(lame_init_params(gf.get()), "start encoding");

    constexpr std::size_t kChunk = 8192;
    // LAME's worst case per call: 1.25 x samples + 7200 bytes.
    std::vector<unsigned char> buffer(kChunk + kChunk / 4 + 7200);
    std::vector<std::uint8_t> out;
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        // The last chunk may be short: 20000 samples go in as 8192, 8192 and 3616.
        const auto n = static_cast<int>(std::min(kChunk, samples.size() - at));
        const int written = lame_encode_buffer(gf.get(), samples.data() + at, nullptr, n, buffer.data(),
                                               static_cast<int>(buffer.size()));
        Check(written, "encode");
        // Zero bytes is a normal answer while LAME is still gathering samples for a frame.
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // Writes out the samples LAME still holds; without it the end of the recording would be
    // missing.
    const int flushed = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
    Check(flushed, "finish");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    if (out.empty()) throw std::runtime_error("LAME wrote no frame");
    return out;
}

} // namespace ZestLib
