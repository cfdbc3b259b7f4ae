/*
 * Pins down the conventions of the maths types with hand-checked values: Euler order and ranges,
 * rotation and matrix products, scalar and angle helpers, smoothing, noise, colour conversion,
 * shapes and vectors. Most tests feed known inputs to one type and compare the result, often by
 * converting there and back. Rotations are compared as rotations, because different angles or
 * opposite quaternion signs can describe the same one. Floating results use tolerances, and exact
 * comparison is kept for values that must come out precisely. Edge cases such as zero lengths,
 * equal ends and singular matrices have defined results here that callers may rely on.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

#include "support/MathAsserts.h"

#include <gtest/gtest.h>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <cmath>
#include <optional>
#include <string>

using namespace engine;

using testing_support::Near;
using testing_support::SameRotation;

TEST(MathEuler, ReadsBackInRangeAndRoundTrips) {
    struct Case {
        Vector3 in, out;
    };
    // X reads back only from 0 to 90 or from 270 up to 360. 91 about X therefore returns as (89,
    // 180, 180), the same rotation written differently. Other angles wrap into range: -30 becomes
    // 330 and 370 becomes 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{90, 0, 0}, {90, 0, 0}},     {{91, 0, 0}, {89, 180, 180}},
        {{270, 0, 0}, {270, 0, 0}},     {{-90, 0, 0}, {270, 0, 0}},   {{0, 90, 0}, {0, 90, 0}},
        {{0, 0, 90}, {0, 0, 90}},       {{0, 270, 0}, {0, 270, 0}},   {{30, 45, 60}, {30, 45, 60}},
        {{-30, 10, 370}, {330, 10, 10}}, {{180, 0, 0}, {0, 180, 180}}, {{10, 200, 350}, {10, 200, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.EulerAngles();
        EXPECT_TRUE(Near(e, c.out, 2e-3f));
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Comparing angles would fail for inputs such as (91, 0, 0), so the round trip is judged
        // by the rotation itself.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }
}

TEST(MathEuler, AppliesZThenXThenY) {
    const Vector3 v{0.3f, -1.2f, 2.0f};
    for (Vector3 e : {Vector3(30, 45, 60), Vector3(-80, 170, 5), Vector3(90, 10, 20)}) {
        // The innermost product acts on the vector first, so this spells out Z, then X, then Y,
        // one axis at a time.
        const Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                 (Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                  (Quaternion::AngleAxis(e.z, Vector3::Forward()) * v));
        EXPECT_TRUE(Near(Quaternion::Euler(e) * v, stepwise));
    }
    // A quarter turn about Y takes forward to right; about Z, right to up.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
}

TEST(MathQuaternion, LookSlerpInverseAndAngle) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    const Quaternion look = Quaternion::LookRotation({1, 1, 1}, Vector3::Up());
    EXPECT_TRUE(Near(look * Vector3::Forward(), Vector3(1, 1, 1).Normalized()));
    EXPECT_NEAR(Vector3::Dot(look * Vector3::Right(), Vector3::Up()), 0, 1e-5f); // right stays level
    // Forward parallel to up still gives a valid rotation.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));

    // Halfway from 10 to 100 degrees is 10 + 90 / 2 = 55.
    const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 100, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b)); // clamped
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
    // Slerp takes the short way even when the quaternions have opposite signs.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0)));

    const Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    float deg;
    Vector3 axis;
    // The axis is given with length 2 and comes back with length 1, so AngleAxis must normalise
    // it.
    Quaternion::AngleAxis(75, {0, 0, 2}).ToAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 75, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Up(), Vector3::Left()) * Vector3::Up(), Vector3::Left()));
    // Opposite directions have a zero cross product and no unique axis. The test checks only where
    // Up ends, not which half turn is chosen.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), Vector3::Down()));
}

TEST(MathMatrix, TrsInverseAndProjection) {
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
    const Vector3 p{0.5f, 4, -1};
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // The matrix scales first, then rotates, then translates, as written out on the right-hand
    // side.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p),
                     Vector3(1, -2, 3) + Quaternion::Euler(10, 20, 30) * Vector3::Scale(p, {2, 0.5f, 3})));
    const Matrix4x4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1 : 0, 1e-5f);
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 0.5 * 3 = 3.
    EXPECT_NEAR(m.Determinant(), 3, 1e-4f);
    EXPECT_TRUE(SameRotation(m.Rotation(), Quaternion::Euler(10, 20, 30)));
    // A zero scale cannot be undone. The inverse is then exactly the zero matrix, not one full of
    // infinities.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::Zero()); // singular

    // Near and far planes land on -1 and 1.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
    // The view looks along negative Z with a vertical angle of 60 degrees. At distance 10 the
    // upper edge is 10 * tan(30), about 5.77, and it must project to y = 1. The aspect of 1.5
    // affects only x.
    const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(proj.MultiplyPoint({0, top, -10}).y, 1, 1e-4f);
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 0, 10);
    // This corner is the right, bottom and far limit of the box, so each coordinate lands on the
    // edge of the unit range.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, -3, -10}), {1, -1, 1}));
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
    // Negative input wraps upwards into the range, unlike the C++ remainder, which would give
    // -0.5.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 3), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    // A full bounce is 2 * 3 = 6 long, so 7 is the same as 1. For 4, the way back gives 6 - 4 = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // 810 is two full turns plus 90.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 720 + 90), 90);
    // The short way from 350 to 30 is +40, half of which gives 370. The result is not wrapped, so
    // callers must not expect it to be below 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 30, 0.5f), 370);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 50 exceeds the 20 degrees left, so the target is returned as given: 10, not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 2, 0.25f), 1.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, -2, 10), -2);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 40), 1);
    // With equal ends the division would be by zero, so 0 is returned instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
#if defined(__SSE__)
    {
        // With denormals flushed to zero, as a fast-maths library can set for the whole process.
        const unsigned int saved = _mm_getcsr();
        _mm_setcsr(saved | 0x8040); // flush to zero, denormals are zero
        EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
        EXPECT_TRUE(Mathf::Approximately(2.0f, 2.0f));
        _mm_setcsr(saved);
    }
#endif
    // Halves go to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
}

TEST(Mathf, SmoothDampHonoursMaximumSpeedAndArrivesWithoutOvershoot) {
    float x = 0, v = 0;
    const float dt = 1.0f / 60;
    float prev = x;
    for (int i = 0; i < 600; ++i) {
        // The velocity is carried from call to call through v, so it must belong to this one
        // motion. At 2 units a second the 10 units need at least 5 s, and 600 frames give 10 s.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 2.0f, dt);
        EXPECT_LE((x - prev) / dt, 2.0f + 1e-3f);
        EXPECT_LE(x, 10.0f);
        prev = x;
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // Without a cap the first second covers most of the way.
    float y = 0, vy = 0;
    for (int i = 0; i < 60; ++i) y = Mathf::SmoothDamp(y, 10, vy, 0.3f, dt);
    EXPECT_GT(y, 9);
    Vector3 vel;
    Vector3 p;
    // The target is 5 units away and the cap is 1 unit a second, so the ten seconds simulated
    // leave room to settle.
    for (int i = 0; i < 600; ++i) p = Vector3::SmoothDamp(p, {3, 4, 0}, vel, 0.2f, 1.0f, dt);
    EXPECT_TRUE(Near(p, {3, 4, 0}, 1e-3f));
}

TEST(Mathf, PerlinNoiseStaysInUnitRangeAndVaries) {
    // The limits start the wrong way round, so the first sample replaces at least one of them,
    // whatever its value.
    float lo = 1, hi = 0;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j) {
            const float n = Mathf::PerlinNoise(i * 0.173f, j * 0.291f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // A constant would pass the range checks, so a minimum spread is required too.
    EXPECT_GT(hi - lo, 0.4f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
    // Gradient noise is zero at whole-number points, which becomes 0.5 once it is shifted into the
    // 0 to 1 range.
    EXPECT_NEAR(Mathf::PerlinNoise(3, 4), 0.5f, 1e-6f);
}

TEST(MathColor, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For (0.2, 0.4, 0.3) the maximum is 0.4 and the spread 0.2, so saturation is 0.2 / 0.4 = 0.5.
    // Green leads, so hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5 / 12. Grey has no hue, and 0 is
    // reported.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},          {{0, 1, 0}, 1.0f / 3, 1, 1}, {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},   {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, {{0.2f, 0.4f, 0.3f}, 5.0f / 12, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
    EXPECT_EQ(Color32(Color::HSVToRGB(1.0f, 1, 1)), Color32(255, 0, 0)); // hue wraps
}

TEST(MathColor, HtmlParseTable) {
    struct Case {
        const char* text;
        std::optional<Color32> want;
    };
    // Short forms double each digit, so "#f0a8" reads as ff, 00, aa, 88, which is 255, 0, 170,
    // 136. Names ignore case, and hex digits need the leading "#" here.
    const Case cases[] = {
        {"#F00", Color32(255, 0, 0, 255)},        {"#f0a8", Color32(255, 0, 170, 136)},
        {"#12AbEf", Color32(0x12, 0xAB, 0xEF, 255)}, {"#12ABEF80", Color32(0x12, 0xAB, 0xEF, 0x80)},
        {"red", Color32(255, 0, 0)},             {"Orange", Color32(255, 165, 0)},
        {"GREY", Color32(128, 128, 128)},        {"navy", Color32(0, 0, 128)},
        {"#", std::nullopt},                     {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},               {"F00", std::nullopt},
        {"", std::nullopt},                      {"redd", std::nullopt},
        {"#123456789", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as a colour that no row expects, so a failed parse that still wrote something
        // would show.
        Color out = Color::Blue();
        const bool ok = ColorUtility::TryParseHtmlString(c.text, out);
        ASSERT_EQ(ok, c.want.has_value());
        if (ok) EXPECT_EQ(Color32(out), *c.want);
        else EXPECT_EQ(out, Color::Blue()); // left as it was
    }
    EXPECT_EQ(ColorUtility::ParseHexDigits("00ff0080"), Color32(0, 255, 0, 128));
    // 0.5 * 255 = 127.5 rounds to 128, which is 80 in hex, and 0.25 * 255 = 63.75 rounds to 64,
    // which is 40.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.25f)), "FF800040");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(0, 0, 1)), "0000FF");
}

TEST(MathShapes, RectAndBounds) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30})); // max edge exclusive
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
    // Moves only the left edge. The right edge stays at 40, so the width grows from 30 to 40.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 20, 40, 40));
    EXPECT_EQ(Rect(0, 0, -4, 2).Min(), Vector2(-4, 0)); // negative width still orders its edges
    EXPECT_EQ(r.PointToNormalized({20, 40}), Vector2(0.5f, 0.5f));

    Bounds b({0, 0, 0}, {2, 2, 2});
    // The box starts at -1 to 1 on each axis. Taking in x = 3 stretches only that side, so the
    // centre moves to (-1 + 3) / 2 = 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    // This box spans 3 to 5 and touches at x = 3, which counts as intersecting, unlike Rect, where
    // shared edges do not overlap.
    EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {2, 2, 2})));
    // The nearest point is at x = 3, so the distance is 2 and its square 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({5, 0, 0}), 4);
}

TEST(MathVector, AnglesAndProjection) {
    // Counter-clockwise is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle({}, {1, 0, 0}), 0);
    // The normal has length 2, so the projection must allow for normals that are not unit length.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
    // The distance is 5, so a step of 1 covers a fifth of each component.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
}
