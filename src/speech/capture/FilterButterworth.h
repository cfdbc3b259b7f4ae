// FilterButterworth: a second-order Butterworth low- or high-pass filter run one sample at a time.
#pragma once

#include <cstdint>
#include <span>

namespace ZestLib {

enum class PassType : std::int32_t { Highpass = 0, Lowpass = 1 };

/// History starts at zero; the first two samples pass through unchanged while the history fills.
class FilterButterworth {
public:
    /// `frequency` is the cut-off and `sampleRate` the rate of the samples fed in, both in Hz;
    /// `resonance` sqrt(2) gives the flat Butterworth response.
    FilterButterworth(float frequency, int sampleRate, PassType passType, float resonance);

    /// Filters one sample and returns the output.
    float Update(float newInput);
    /// Filters a block in place.
    void Process(std::span<float> samples);

    std::int32_t steps = 0;
    float c = 0, a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0;
    float in0 = 0, in1 = 0, out0 = 0, out1 = 0;
};

} // namespace ZestLib
