/*
 * Creates rotations from angles, axes and directions, converts them back, and blends between them.
 * Angles are degrees at the interface and half angles in radians inside. A quaternion and its
 * negation are the same rotation, so the angle and blending code handles signs explicitly. Inputs
 * too degenerate to define a rotation mostly yield the identity. The closing block registers the
 * four components for reflection.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

namespace engine {
namespace {

double Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative value can round to exactly 360
    // here, which the next check turns into 0.
    if (r < 0) r += 360.0;
    // Values a hair under 360 read as 0, so a round trip of 0 stays 0.
    if (r >= 360.0 - 1e-4) r = 0;
    return r;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions store sines and cosines of half the angle: Euler(0, 90, 0) gives y and w of
    // about 0.7071 and zeros elsewhere.
    const double hx = x * Mathf::Deg2Rad * 0.5, hy = y * Mathf::Deg2Rad * 0.5, hz = z * Mathf::Deg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ written out.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n < 1e-12) return {};
    // Dividing by the squared length lets a non-unit quaternion give the right angles without
    // being normalized first.
    const double s = 2.0 / n;
    // The rotation matrix entries that R = Ry * Rx * Rz leaves separable.
    const double r02 = s * (qx * qz + qw * qy);
    const double r22 = 1 - s * (qx * qx + qy * qy);
    const double r12 = s * (qy * qz - qw * qx);
    const double r10 = s * (qx * qy + qw * qz);
    const double r11 = 1 - s * (qx * qx + qz * qz);
    const double r00 = 1 - s * (qy * qy + qz * qz);
    const double r20 = s * (qx * qz - qw * qy);
    // Never negative, so ex lies in -90..90 before wrapping, and is reported as 0..90 or 270..360.
    const double cosX = std::sqrt(r02 * r02 + r22 * r22);
    const double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        // Both entries carry the same factor cosX, which cancels in atan2; near zero it would
        // leave only rounding noise.
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; all of it goes to Y.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    const double k = 180.0 / 3.14159265358979323846;
    return {static_cast<float>(Wrap360(ex * k)), static_cast<float>(Wrap360(ey * k)),
            static_cast<float>(Wrap360(ez * k))};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 a = axis.Normalized();
    if (a.SqrMagnitude() == 0) return Identity();
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    // Choosing the sign with w >= 0 keeps the angle within 0..180: 270 degrees about an axis is
    // reported as 90 about its opposite.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    const float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
    degrees = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // With almost no rotation the axis is undefined and s is too small to divide by, so a fixed
    // axis is given.
    axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

namespace {

// From an orthonormal basis given as the matrix columns.
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
    const float trace = c0.x + c1.y + c2.z;
    Quaternion q;
    // The trace equals 4w² - 1, so here w is above 0.5 and s = 4w is a sound divisor. The other
    // branches solve for the component with the largest diagonal entry for the same reason: a half
    // turn about X has trace -1 and takes the next branch with s = 4 and x = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, 0.25f * s};
    } else if (c0.x > c1.y && c0.x > c2.z) {
        const float s = std::sqrt(1 + c0.x - c1.y - c2.z) * 2;
        q = {0.25f * s, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
    } else if (c1.y > c2.z) {
        const float s = std::sqrt(1 + c1.y - c0.x - c2.z) * 2;
        q = {(c1.x + c0.y) / s, 0.25f * s, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
    } else {
        const float s = std::sqrt(1 + c2.z - c0.x - c1.y) * 2;
        q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, 0.25f * s, (c0.y - c1.x) / s};
    }
    return q.Normalized();
}

} // namespace


Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    // The operand order sets the handedness: Y cross Z gives X.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0) {
        // Forward along up: any right will do; keep it stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
    }
    // Already unit length, as f and r are perpendicular unit vectors. It replaces the caller's up,
    // which need not be perpendicular to forward.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d >= 1 - 1e-6f) return Identity();
    // For opposite vectors the cross product vanishes, so any perpendicular axis serves for the
    // half turn; Y takes over when a lies along X.
    if (d <= -1 + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are both the wanted values times twice the cosine of the half
    // angle, which normalizing removes. X to Y gives (0, 0, 1, 1), a 90 degree turn about Z.
    return Quaternion(c.x, c.y, c.z, 1 + d).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Nearly equal rotations give exactly 0, which RotateTowards tests for.
    return d > 1 - 1e-7f ? 0 : 2 * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float n = Dot(q, q);
    if (n < 1e-12f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) { // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Close rotations make sin(theta) nearly zero, so plain linear weights replace the division;
    // the final normalization restores the length.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float theta = std::acos(std::min(d, 1.0f));
        const float s = std::sin(theta);
        // For rotations 90 degrees apart theta is 45 degrees, and at t = 0.5 both weights are
        // about 0.5412.
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Follows the same short arc as Slerp without trigonometry, but its turning speed is not constant
// over t.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 stops at the target. A
    // negative limit turns away from it.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace engine

ZS_REFLECT(engine::Quaternion) {
    type.Field("x", &engine::Quaternion::x)
        .Field("y", &engine::Quaternion::y)
        .Field("z", &engine::Quaternion::z)
        .Field("w", &engine::Quaternion::w);
}
