/*
 * Builds, combines, applies and inverts 4x4 transforms. Vectors are columns on the right of the
 * matrix, so a * b applies b first, and the translation sits in m[12] to m[14]. Fresh matrices
 * start as all zeros, which lets the builders write only the entries that matter. Determinant and
 * Inverse share one cofactor expansion, and Rotation hands two of the columns to
 * Quaternion::LookRotation.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    // The diagonal has equal row and column, so its indices step by 5.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS({}, q, Vector3::One()); }

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z, r.m[15] = 1;
    return r;
}

// Expects a unit quaternion; any other length distorts the rotation part. Each rotation column is
// multiplied by one scale component, which makes the scale act first: with t = (5, 0, 0), no
// rotation and scale 2, the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (y * y + z * z)) * s.x;
    r.m[1] = 2 * (x * y + w * z) * s.x;
    r.m[2] = 2 * (x * z - w * y) * s.x;
    r.m[4] = 2 * (x * y - w * z) * s.y;
    r.m[5] = (1 - 2 * (x * x + z * z)) * s.y;
    r.m[6] = 2 * (y * z + w * x) * s.y;
    r.m[8] = 2 * (x * z + w * y) * s.z;
    r.m[9] = 2 * (y * z - w * x) * s.z;
    r.m[10] = (1 - 2 * (x * x + y * y)) * s.z;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

// Each axis is scaled and shifted so its two bounds land on -1 and 1: l = 0 and rt = 10 give x *
// 0.2 - 1. Opposite bounds must differ, since their difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2 / (rt - l);
    r(1, 1) = 2 / (t - b);
    r(2, 2) = -2 / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    // The field of view is vertical, as only the x scale is divided by aspect. At 90 degrees the
    // half angle is 45 and c is 1.
    const float c = 1 / std::tan(fov * Mathf::Deg2Rad / 2);
    Matrix4x4 r;
    r(0, 0) = c / aspect;
    r(1, 1) = c;
    r(2, 2) = -(f + n) / (f - n);
    // With n = 1 and f = 3 the depth row is -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
    // 3 / 3 = 1.
    r(2, 3) = -2 * f * n / (f - n);
    // Copies -z into w, so the later division by w shrinks distant points.
    r(3, 2) = -1;
    return r;
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    for (int i = 0; i < 4; ++i) m[col * 4 + i] = v[i];
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    // Neighbours in a row are four floats apart, while those in a column are adjacent.
    for (int i = 0; i < 4; ++i) m[i * 4 + row] = v[i];
}

// Exact comparison without a tolerance, so matrices computed in different ways may differ by
// rounding; a NaN entry makes the result false.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            // Written to a separate matrix, so multiplying a matrix by itself reads unchanged
            // inputs.
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) r[row] = m[row] * v.x + m[4 + row] * v.y + m[8 + row] * v.z + m[12 + row] * v.w;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 h = *this * Vector4(p, 1);
    // A w of 0 has no finite point, so the coordinates are returned undivided. Affine matrices
    // give w = 1 here.
    return h.w != 0 ? Vector3(h.x / h.w, h.y / h.w, h.z / h.w) : Vector3(h.x, h.y, h.z);
}

// Matches MultiplyPoint only when the bottom row is 0, 0, 0, 1; a matrix from Perspective needs
// the full version.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The scale still applies, so a unit direction may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// Cofactors of the 4x4, the classic expansion by 2x2 minors.
struct Cofactors {
    // The transposed cofactors, in the same layout as the matrix; dividing them by det gives the
    // inverse.
    float inv[16];
    float det;
};

Cofactors Expand(const float* a) {
    Cofactors c;
    float* inv = c.inv;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of inv times column 0 of the input, which is the determinant because inv times the
    // input equals det times the identity.
    c.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    return c;
}

} // namespace

float Matrix4x4::Determinant() const { return Expand(m).det; }

Matrix4x4 Matrix4x4::Inverse() const {
    const Cofactors c = Expand(m);
    Matrix4x4 r;
    // Only an exact zero or a non-finite determinant counts as singular. A uniform scale of 0.001
    // has a determinant near 1e-9 and is still inverted.
    if (c.det == 0 || !std::isfinite(c.det)) return r;
    const float k = 1 / c.det;
    for (int i = 0; i < 16; ++i) r.m[i] = c.inv[i] * k;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
    return r;
}

Quaternion Matrix4x4::Rotation() const {
    // Column 0 is not read: LookRotation drops the lengths of these two and rebuilds the right
    // axis from them. A mirrored x axis is therefore lost, and a scale of (-1, 1, 1) yields the
    // identity rotation.
    const Vector3 forward{m[8], m[9], m[10]}, up{m[4], m[5], m[6]};
    return Quaternion::LookRotation(forward, up);
}

} // namespace engine
