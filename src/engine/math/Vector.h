// Vector2, Vector3 and Vector4: float vectors with the usual arithmetic.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
// Vectors as plain values: components start at zero, the arithmetic operators return new vectors,
// and the compound forms assign the plain operator's result back. The limited step, the length
// clamp and the unsigned angle are written once as templates in detail, and Vector2 and Vector3
// forward to them, so a change there reaches both. Angle, Normalized and Project test for a
// near-zero length before dividing and return zero. The integer structs turn into float vectors
// only through an explicit cast.
constexpr float kRadToDeg = 57.29577951308232f;
// Normalized gives the zero vector for a length at or below this, because dividing by so small a
// length would mostly magnify rounding error.
constexpr float kVectorEpsilon = 1e-5f;

// Shared by the float vectors; V has Magnitude, SqrMagnitude and Dot.
template <class V>
V MoveTowards(V current, V target, float maxDelta) {
    const V d = target - current;
    const float m = d.Magnitude();
    // Returning target itself when it is within reach avoids overshoot and rounding, so callers
    // can test for arrival with ==. The m == 0 test matters for a negative maxDelta, which steps
    // away from target and has no direction to use when the points coincide. From (0, 0) to (3, 4)
    // with maxDelta 2, m is 5 and the result is (1.2, 1.6).
    return m <= maxDelta || m == 0 ? target : current + d / m * maxDelta;
}
template <class V>
V ClampMagnitude(V v, float maxLength) {
    const float m = v.Magnitude();
    // Shorter vectors come back bit for bit unchanged. With maxLength zero or more, a zero vector
    // never reaches the division. For (3, 4) and maxLength 2 the result is (1.2, 1.6).
    return m > maxLength ? v / m * maxLength : v;
}
template <class V>
float Angle(V from, V to) {
    // The root of the product of both squared lengths equals the product of the lengths, at the
    // cost of one root instead of two.
    const float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // A zero vector has no direction, so the angle is then 0. Rounding can push the cosine of
    // parallel vectors slightly past 1, where acos gives NaN, hence the clamp. For (1, 0) and (0,
    // 2), d is 2, the cosine 0 and the angle 90.
    return d < 1e-15f ? 0 : std::acos(std::clamp(V::Dot(from, to) / d, -1.0f, 1.0f)) * kRadToDeg;
}
} // namespace detail

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Right() { return {1, 0}; }
    static constexpr Vector2 Left() { return {-1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    /// Component-wise product.
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    // There is no test for zero here: a zero divisor gives infinity or NaN, so code that can meet
    // one checks first, as Normalized does.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    // The argument is a copy, so v += v works although the target changes.
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Callers keep to 0 and 1; any index other than 0 selects y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    /// Exact comparison; use Approximately for tolerance.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Without the square root this stays constexpr and is enough to compare lengths, provided the
    // limit is squared too: 25 for a length of 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // The result has length 1 or is exactly zero, so callers can test for "no direction" by
        // comparing with Zero().
        return m > detail::kVectorEpsilon ? *this / m : Vector2{};
    }
    void Normalize() { *this = Normalized(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
    // give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    // A t outside 0..1 runs past the ends: from (0, 0) to (10, 0), t = 1.5 gives (15, 0). At t = 1
    // rounding can leave the result slightly off b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        return detail::MoveTowards(current, target, maxDelta);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }
    /// Unsigned angle in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to) { return detail::Angle(from, to); }
    /// Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        const float a = Angle(from, to);
        // The expression is the z component of the 3D cross product, positive when to lies
        // counter-clockwise of from. From (1, 0) to (0, 1) it is 1, giving 90; swapped it is -1,
        // giving -90. Exactly opposite vectors make it 0 and give +180.
        return from.x * to.y - from.y * to.x < 0 ? -a : a;
    }
    /// The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // normal must have length 1, or the part removed is scaled by its squared length. For dir (1,
    // -1) and normal (0, 1) the dot product is -1, so (0, -2) is subtracted and the result is (1,
    // 1).
    static constexpr Vector2 Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2 * Dot(dir, normal)); }
    /// Damped spring towards target; velocity is carried between calls; maxSpeed caps the speed.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

// The member operator only covers a vector on the left; this one allows 2 * v.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z set to 0. The way
    // back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // Callers keep to 0..2; any index other than 0 and 1 selects z.
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    // Exact per component: -0 equals 0, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > detail::kVectorEpsilon ? *this / m : Vector3{};
    }
    void Normalize() { *this = Normalized(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result. Right() with Up() gives (0,
    // 0, 1), which is Forward(). Parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Vector3 has no component-wise operator*, so this is the way to multiply by component.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        return detail::MoveTowards(current, target, maxDelta);
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }
    /// Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) { return detail::Angle(from, to); }
    /// Angle in degrees, its sign from the side of axis the cross product lies on.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float a = Angle(from, to);
        // Only the sign of the dot product counts, so axis may have any length. From Right() to
        // Up() the angle is 90 around Forward() and -90 around Back(). It stays positive when the
        // cross product is zero or at right angles to axis.
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sq = onNormal.SqrMagnitude();
        // Dividing by the squared length means onNormal need not have length 1. For v (3, 4, 0)
        // and onNormal (2, 0, 0) the factor is 6 / 4 = 1.5 and the result (3, 0, 0).
        return sq < 1e-15f ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part of v along the normal. With a near-zero normal Project returns zero, so v
    // comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    static constexpr Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2 * Dot(dir, normal)); }
    /// Damped spring towards target; velocity is carried between calls; maxSpeed caps the speed.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Also converts a Vector3 implicitly, with w as 0; pass w = 1 where a matrix translation
    // should apply.
    constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    // Unlike the other two float vectors, only the clamped form exists here, so t = 1.5 gives the
    // same result as t = 1.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
};

/// Integer vectors, for grids and pixel coordinates.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    // Components must stay within int, since signed overflow is undefined in C++.
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    // Explicit because float holds whole numbers exactly only up to 16777216; 16777217 would be
    // rounded.
    constexpr explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
    constexpr explicit operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    constexpr bool operator==(const Vector3Int&) const = default;
};

} // namespace engine
