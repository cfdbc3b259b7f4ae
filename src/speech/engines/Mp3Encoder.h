// Mp3Encoder: one channel of 16-bit samples to MP3 through LAME.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ZestLib {

struct Mp3Encoder {
    /// MP3 at the average-bit-rate preset (LAME's ABR preset in kbit/s); throws std::runtime_error when
    /// LAME refuses or fails.
    static std::vector<std::uint8_t> EncodeMono(std::span<const std::int16_t> samples, int sampleRate, int abrPreset = 320);
};

} // namespace ZestLib
