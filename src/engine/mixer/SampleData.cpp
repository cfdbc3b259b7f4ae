/*
 * Converts audio to another rate by stepping through the source at the ratio of the two rates and
 * blending neighbouring frames linearly.
 */
#include "engine/mixer/SampleData.h"

#include <cmath>

namespace engine {

SampleData Resample(const SampleData& in, int rate) {
    const std::int64_t frames = in.Frames();
    if (rate <= 0 || in.frequency <= 0 || rate == in.frequency || frames == 0) return in;
    SampleData out;
    out.channels = in.channels;
    out.frequency = rate;
    const double step = static_cast<double>(in.frequency) / rate;
    // 441 frames from 44100 to 48000 become 480, with a step of 0.91875: output frame 1 takes
    // 8.125 % of source frame 0 and the rest of frame 1.
    const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * rate / in.frequency));
    const std::size_t ch = static_cast<std::size_t>(in.channels);
    out.samples.resize(static_cast<std::size_t>(outFrames) * ch);
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        auto i0 = static_cast<std::int64_t>(pos);
        if (i0 >= frames) i0 = frames - 1;
        // The last source frame has no successor, so it is blended with itself, which holds its
        // value to the end.
        const std::int64_t i1 = i0 + 1 < frames ? i0 + 1 : i0;
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (std::size_t c = 0; c < ch; ++c) {
            const float a = in.samples[static_cast<std::size_t>(i0) * ch + c];
            const float b = in.samples[static_cast<std::size_t>(i1) * ch + c];
            out.samples[static_cast<std::size_t>(i) * ch + c] = a + (b - a) * frac;
        }
    }
    return out;
}

} // namespace engine
