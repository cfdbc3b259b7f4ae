#include "speech/capture/FilterButterworth.h"

#include <cmath>
#include <numbers>

namespace ZestLib {

FilterButterworth::FilterButterworth(float frequency, int sampleRate, PassType passType, float resonance) {
    const double w = std::numbers::pi * frequency / sampleRate;
    const double r = resonance;
    if (passType == PassType::Lowpass) {
        const double cc = 1.0 / std::tan(w);
        const double first = 1.0 / (1.0 + r * cc + cc * cc);
        c = static_cast<float>(cc);
        a1 = static_cast<float>(first);
        a2 = 2.0f * a1;
        a3 = a1;
        b1 = static_cast<float>(2.0 * (1.0 - cc * cc) * first);
        b2 = static_cast<float>((1.0 - r * cc + cc * cc) * first);
    } else {
        const double cc = std::tan(w);
        const double first = 1.0 / (1.0 + r * cc + cc * cc);
        c = static_cast<float>(cc);
        a1 = static_cast<float>(first);
        a2 = -2.0f * a1;
        a3 = a1;
        b1 = static_cast<float>(2.0 * (cc * cc - 1.0) * first);
        b2 = static_cast<float>((1.0 - r * cc + cc * cc) * first);
    }
}

float FilterButterworth::Update(float newInput) {
    const float y = a1 * newInput + a2 * in0 + a3 * in1 - b1 * out0 - b2 * out1;
    in1 = in0;
    in0 = newInput;
    out1 = out0;
    out0 = y;
    return steps++ < 2 ? newInput : y;
}

void FilterButterworth::Process(std::span<float> samples) {
    for (float& s : samples) s = Update(s);
}

} // namespace ZestLib
