// The colour and the flashing rule FillHighlight and Outline share.
#pragma once

#include "engine/math/Color.h"

#include <cmath>
#include <numbers>

namespace ZestLib {

/// A light green.
inline constexpr engine::Color kDefaultHighlightColor{0.29f, 1.0f, 0.19f, 1.0f};

/// How far towards the rest colour a flash is, t scaled seconds after it started: 0 is the highlight,
/// 1 the rest colour; one cycle lasts π/2 s.
inline float FlashWeight(double t) {
    return static_cast<float>((std::cos(4.0 * t - std::numbers::pi / 4.0) + 1.0) / 2.0);
}

} // namespace ZestLib
