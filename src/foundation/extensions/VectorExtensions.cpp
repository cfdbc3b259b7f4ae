/*
 * Converts lists of points between two and three dimensions, projects a point onto a line and
 * classifies word characters. The list forms apply the single-point helpers to each element,
 * keeping order and length, so an empty span gives an empty vector.
 */
#include "foundation/extensions/VectorExtensions.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

using engine::Vector2;
using engine::Vector3;

std::vector<Vector3> Vector2Extensions::ToList3D(std::span<const Vector2> points) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (auto p : points) out.push_back(AsVector3(p));
    return out;
}

std::vector<Vector2> Vector3Extensions::ToList2D(std::span<const Vector3> points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (auto p : points) out.push_back(AsVector2(p));
    return out;
}

std::vector<Vector3> Vector3Extensions::SwapZ(std::span<const Vector3> points, float z) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (auto p : points) out.push_back(SwapZ(p, z));
    return out;
}

Vector3 Vector3Extensions::GetProjectionOnLine(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 dir = b - a;
    const float len2 = dir.SqrMagnitude();
    // Coinciding points give no direction, and the division below would be by zero.
    if (len2 == 0.0f) return a;
    // The factor is not limited to 0..1, so the result may lie beyond b: p (3,4,0), a (0,0,0) and
    // b (2,0,0) give 6 / 4 = 1.5 and the point (3,0,0).
    return a + dir * (Vector3::Dot(p - a, dir) / len2);
}

bool CharExtensions::IsWordCharacter(char32_t c) {
    return Internal::IsLetter(c) || Internal::IsDigit(c) || c == U'\'' || c == U'\u2018' || c == U'\u2019' || c == U'-';
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Vector3Poco) {
    type.Field("x", &ZestLib::Vector3Poco::x)
        .Field("y", &ZestLib::Vector3Poco::y)
        .Field("z", &ZestLib::Vector3Poco::z)
        .Property("Vector3", &ZestLib::Vector3Poco::Vector3);
}
