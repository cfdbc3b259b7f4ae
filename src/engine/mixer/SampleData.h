// Decoded audio as the mixer reads it: interleaved float frames at one rate, and resampling to another rate.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct SampleData {
    /// Interleaved samples in -1..1, `channels` values per frame.
    std::vector<float> samples;
    int channels = 1;
    /// Frames per second.
    int frequency = 44100;

    std::int64_t Frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

/// A copy of `in` at `rate` frames per second (linear interpolation), same channels and duration.
/// Returns `in` unchanged when the rates already match or the input is empty.
SampleData Resample(const SampleData& in, int rate);

} // namespace engine
