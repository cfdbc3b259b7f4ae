/*
 * Filters samples in place with a second-order recursive filter. The constructor derives the
 * coefficients from cutoff, sample rate and resonance; Process combines each sample with the last
 * two inputs and outputs. That history stays in the object, so a signal may be split over several
 * calls, but separate signals need separate filters.
 */
#include "speech/capture/FilterButterworth.h"

#include <cmath>
#include <numbers>

namespace ZestLib {

FilterButterworth::FilterButterworth(float frequency, int sampleRate, PassType passType, float resonance) {
    // The cutoff must lie above 0 and below half the sample rate, where the tangent is finite and
    // positive.
    const double w = std::numbers::pi * frequency / sampleRate;
    const double r = resonance;
    if (passType == PassType::Lowpass) {
        const double cc = 1.0 / std::tan(w);
        const double first = 1.0 / (1.0 + r * cc + cc * cc);
        c = static_cast<float>(cc);
        a1 = static_cast<float>(first);
        // The input weights sum to 4 * a1, as does 1 + b1 + b2, so a constant signal keeps its
        // level.
        a2 = 2.0f * a1;
        a3 = a1;
        b1 = static_cast<float>(2.0 * (1.0 - cc * cc) * first);
        b2 = static_cast<float>((1.0 - r * cc + cc * cc) * first);
    } else {
        const double cc = std::tan(w);
        const double first = 1.0 / (1.0 + r * cc + cc * cc);
        c = static_cast<float>(cc);
        a1 = static_cast<float>(first);
        // Here the input weights sum to 0, which removes a constant offset.
        a2 = -2.0f * a1;
        a3 = a1;
        b1 = static_cast<float>(2.0 * (cc * cc - 1.0) * first);
        b2 = static_cast<float>((1.0 - r * cc + cc * cc) * first);
    }
}

float FilterButterworth::Update(float newInput) {
    Process(std::span<float>(&newInput, 1));
    return newInput;
}

void FilterButterworth::Process(std::span<float> samples) {
    // The history is kept in locals: the samples could alias the members, which would make
    // every sample store and reload all of it.
    float x0 = in0, x1 = in1, y0 = out0, y1 = out1;
    std::int32_t n = steps;
    for (float& s : samples) {
        const float x = s;
        const float y = a1 * x + a2 * x0 + a3 * x1 - b1 * y0 - b2 * y1;
        x1 = x0;
        x0 = x;
        y1 = y0;
        y0 = y;
        // The first two samples pass unfiltered while the history fills, though their filtered
        // values still enter it.
        s = n++ < 2 ? x : y;
    }
    in0 = x0;
    in1 = x1;
    out0 = y0;
    out1 = y1;
    steps = n;
}

} // namespace ZestLib
