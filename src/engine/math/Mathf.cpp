/*
 * Smooths values towards a moving goal, rounds integers up to powers of two and samples Perlin
 * noise. One template does the smoothing for floats and both vector types, with the Length
 * overloads hiding the difference. The caller keeps the velocity and passes it back on each step.
 */
#include "engine/math/Mathf.h"

#include "engine/math/Vector.h"

#include <type_traits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

float Length(float v) { return std::fabs(v); }
float Length(Vector2 v) { return v.Magnitude(); }
float Length(Vector3 v) { return v.Magnitude(); }

// The critically damped spring of a closed-form approximation, shared by scalars and vectors.
template <class V>
V Damp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float dt) {
    // The floor keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    // No time has passed, so velocity stays untouched; this also guards the division by dt below.
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    // Approximates exp(-k): for k = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    V change = current - target;
    // Saved because target is moved below when the speed limit applies.
    const V goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = Length(change);
    // With maxSpeed 10 and smoothTime 0.5 the limit is 5, so a gap of 20 is scaled by 0.25. An
    // infinite maxSpeed never gets here.
    if (len > maxChange) change = change * (maxChange / len);
    target = current - change;
    const V temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    V out = target + (change + temp) * decay;
    // Never overshoot the goal.
    const V toGoal = goal - current, past = out - goal;
    float along;
    if constexpr (std::is_same_v<V, float>) along = toGoal * past;
    else along = V::Dot(toGoal, past);
    // Positive means out lies beyond the goal: from 0 towards 10, reaching 10.2 gives 10 * 0.2.
    if (along > 0) {
        out = goal;
        velocity = (out - goal) / dt;
    }
    return out;
}

} // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    // Subtracting 1 first keeps exact powers: 8 becomes 7, fills to 7 and returns 8, while 9
    // becomes 8, fills to 15 and returns 16.
    unsigned u = static_cast<unsigned>(v - 1);
    for (unsigned shift = 1; shift < 32; shift <<= 1) u |= u >> shift;
    return static_cast<int>(u + 1);
}

float Mathf::PerlinNoise(float x, float y) {
    // The 3D noise is roughly in [-1, 1]; its z = 0 slice serves as the 2D noise.
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    return Clamp01(0.5f + 0.5f * n);
}

} // namespace engine
