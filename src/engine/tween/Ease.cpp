/*
 * Turns an elapsed fraction into an eased one with closed-form curves, and gives each ease its
 * printable name. EvaluateEase picks the formula by enum value and hands the bounce family to one
 * shared helper. A single name table, indexed by that same value, serves both TweenEaseName and
 * the reflection entries at the end, so the enum and the table have to stay in step. Nothing here
 * keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at height 1, so the curve has no jumps. At t = 1 / 2.75 the first gives
// 7.5625 / 7.5625 = 1, and the second, 0.5 / 2.75 left of its centre, gives 0.25 + 0.75 = 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float b, float e) { return std::pow(b, e); }

} // namespace

// The position is the enum value, so QuadOut (2) must stay third; a new ease needs its name at the
// matching place and a larger array size.
constexpr std::array<std::string_view, 39> kNames = {
    "NotUsed",   "Linear",     "QuadOut",     "QuadIn",   "QuadInOut",   "CubicIn",      "CubicOut",   "CubicInOut",
    "QuartIn",   "QuartOut",   "QuartInOut",  "QuintIn",  "QuintOut",    "QuintInOut",   "SineIn",     "SineOut",
    "SineInOut", "ExpoIn",     "ExpoOut",     "ExpoInOut", "CircIn",     "CircOut",      "CircInOut",  "BounceIn",
    "BounceOut", "BounceInOut", "BackIn",     "BackOut",  "BackInOut",   "ElasticIn",    "ElasticOut", "ElasticInOut",
    "Spring",    "Shake",      "Punch",       "Once",     "Clamp",       "PingPong",     "CustomCurve"};

// CustomCurve (38) is left out because it has no formula here, only the curve held by the tween.
bool IsNamedEase(TweenEase ease) {
    const int v = static_cast<int>(ease);
    return v >= 1 && v <= 37;
}

std::string_view TweenEaseName(TweenEase ease) {
    const int v = static_cast<int>(ease);
    return v >= 0 && v < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(v)] : std::string_view("?");
}

float EvaluateEase(TweenEase ease, float t) {
    // Keeps the roots and powers below real: with t above 1, CircIn would take the root of a
    // negative number and Spring a fractional power of one.
    t = std::clamp(t, 0.0f, 1.0f);
    // s sets how far the Back curves overshoot: BackIn at t = 0.5 gives 0.25 * (1.35079 -
    // 1.70158), about -0.088. The in-out form uses the larger s2.
    constexpr float s = 1.70158f, s2 = s * 1.525f;
    switch (ease) {
    case TweenEase::QuadOut: return t * (2 - t);
    case TweenEase::QuadIn: return t * t;
    case TweenEase::QuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case TweenEase::CubicIn: return t * t * t;
    case TweenEase::CubicOut: return Pow(t - 1, 3) + 1;
    case TweenEase::CubicInOut: return t < 0.5f ? 4 * t * t * t : 1 + 4 * Pow(t - 1, 3);
    case TweenEase::QuartIn: return Pow(t, 4);
    case TweenEase::QuartOut: return 1 - Pow(t - 1, 4);
    case TweenEase::QuartInOut: return t < 0.5f ? 8 * Pow(t, 4) : 1 - 8 * Pow(t - 1, 4);
    case TweenEase::QuintIn: return Pow(t, 5);
    case TweenEase::QuintOut: return 1 + Pow(t - 1, 5);
    case TweenEase::QuintInOut: return t < 0.5f ? 16 * Pow(t, 5) : 1 + 16 * Pow(t - 1, 5);
    case TweenEase::SineIn: return 1 - std::cos(t * kPi / 2);
    case TweenEase::SineOut: return std::sin(t * kPi / 2);
    case TweenEase::SineInOut: return -(std::cos(kPi * t) - 1) / 2;
    // Exact ends: the plain power curves miss 0 or 1 by 2^-10.
    case TweenEase::ExpoIn: return t == 0 ? 0 : Pow(2, 10 * t - 10);
    case TweenEase::ExpoOut: return t == 1 ? 1 : 1 - Pow(2, -10 * t);
    case TweenEase::ExpoInOut:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? Pow(2, 20 * t - 10) / 2 : (2 - Pow(2, -20 * t + 10)) / 2;
    case TweenEase::CircIn: return 1 - std::sqrt(1 - t * t);
    case TweenEase::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
    case TweenEase::CircInOut:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
    case TweenEase::BounceIn: return 1 - BounceOut(1 - t);
    case TweenEase::BounceOut: return BounceOut(t);
    // Each half is a full bounce at half size: at t = 0.25, BounceOut(0.5) = 0.765625 gives (1 -
    // 0.765625) / 2 = 0.1171875.
    case TweenEase::BounceInOut: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    case TweenEase::BackIn: return t * t * ((s + 1) * t - s);
    case TweenEase::BackOut: return 1 + (s + 1) * Pow(t - 1, 3) + s * Pow(t - 1, 2);
    case TweenEase::BackInOut:
        return t < 0.5f ? (Pow(2 * t, 2) * ((s2 + 1) * 2 * t - s2)) / 2
                        : (Pow(2 * t - 2, 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    case TweenEase::ElasticIn:
        // Without this test t = 0 would give about -0.0005 instead of 0.
        if (t == 0 || t == 1) return t;
        return -Pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case TweenEase::ElasticOut:
        if (t == 0 || t == 1) return t;
        return Pow(2, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case TweenEase::ElasticInOut:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? -(Pow(2, 20 * t - 10) * std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f))) / 2
                        : (Pow(2, -20 * t + 10) * std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f))) / 2 + 1;
    case TweenEase::Spring:
        return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * Pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    // Shake, Punch and PingPong end at 0, so a tween from 10 to 20 finishes back at 10.
    case TweenEase::Shake: return std::sin(8 * kPi * t) * (1 - t);
    case TweenEase::Punch: return std::sin(5 * kPi * t) * (1 - t) * (1 - t);
    case TweenEase::Once: return t * t * (3 - 2 * t);
    case TweenEase::Clamp: return std::min(1.0f, 1.25f * t);
    case TweenEase::PingPong: return 1 - std::fabs(2 * t - 1);
    // Linear lands here, and so do NotUsed, CustomCurve and values outside the enum.
    default: return t;
    }
}

} // namespace engine

ZS_REFLECT(engine::TweenEase) {
    // Covers the whole table, so NotUsed and CustomCurve are registered too.
    for (int v = 0; v < static_cast<int>(engine::kNames.size()); ++v)
        type.Enum(std::string(engine::kNames[static_cast<std::size_t>(v)]), static_cast<engine::TweenEase>(v));
}
