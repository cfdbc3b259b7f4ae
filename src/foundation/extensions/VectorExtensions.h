// Helpers on 2D and 3D points, number ranges and characters.
#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace ZestLib {

/// A 3D point as a plain JSON record.
struct Vector3Poco {
    float x = 0, y = 0, z = 0;
    engine::Vector3 Vector3() const { return {x, y, z}; }
    bool operator==(const Vector3Poco&) const = default;
};

struct Vector2Extensions {
    static constexpr engine::Vector3 AsVector3(engine::Vector2 p) { return {p.x, p.y, 0}; }
    static std::vector<engine::Vector3> ToList3D(std::span<const engine::Vector2> points);
    static constexpr engine::Vector2 SetX(engine::Vector2 p, float x) { return {x, p.y}; }
    static constexpr engine::Vector2 SetY(engine::Vector2 p, float y) { return {p.x, y}; }
    /// A 2D point has no z: the copy is unchanged.
    static constexpr engine::Vector2 SetZ(engine::Vector2 p, float /*z*/) { return p; }
    static std::vector<engine::Vector2> SetZ(std::span<const engine::Vector2> points, float /*z*/) {
        return {points.begin(), points.end()};
    }
};

struct Vector3Extensions {
    static constexpr engine::Vector2 AsVector2(engine::Vector3 p) { return {p.x, p.y}; }
    static std::vector<engine::Vector2> ToList2D(std::span<const engine::Vector3> points);
    static constexpr engine::Vector3 SwapX(engine::Vector3 p, float x) { return {x, p.y, p.z}; }
    static constexpr engine::Vector3 SwapY(engine::Vector3 p, float y) { return {p.x, y, p.z}; }
    static constexpr engine::Vector3 SwapZ(engine::Vector3 p, float z) { return {p.x, p.y, z}; }
    static std::vector<engine::Vector3> SwapZ(std::span<const engine::Vector3> points, float z);
    static constexpr Vector3Poco GetPoco(engine::Vector3 p) { return {p.x, p.y, p.z}; }
    /// a + the projection of (p - a) onto the line through a and b; a when a and b coincide.
    static engine::Vector3 GetProjectionOnLine(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b);
};

struct MathfExtensions {
    /// Maps value from [minA, maxA] onto [minB, maxB], not clamped.
    static constexpr float ConvertRange(float value, float minA, float maxA, float minB, float maxB) {
        return (value - minA) / (maxA - minA) * (maxB - minB) + minB;
    }
};

struct CharExtensions {
    /// Letters and decimal digits of any script, the apostrophe, both single quotation marks and '-'.
    static bool IsWordCharacter(char32_t c);
    /// ASCII letters only.
    static constexpr bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
};

} // namespace ZestLib
