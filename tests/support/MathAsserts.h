// Tolerant comparisons of vectors and rotations for tests.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_support {

// The tolerance bounds the length of the difference, not each component: offsets of 0.0001 on both
// x and y give about 0.00014 and fail the default.
inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

/// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b) {
    // This holds only for unit quaternions: two equal ones of length 2 have a dot product of 4 and
    // fail. For unit ones, 1e-5 on the dot product allows a turn of roughly half a degree between
    // them.
    if (std::fabs(std::fabs(engine::Quaternion::Dot(a, b)) - 1) < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

inline ::testing::AssertionResult SameRect(const engine::Rect& a, const engine::Rect& b, float tol = 1e-4f) {
    // Each field has its own strict bound, so a tolerance of 0 rejects even identical rectangles,
    // while Near accepts identical vectors at 0.
    if (std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.width - b.width) < tol &&
        std::fabs(a.height - b.height) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height
                                         << ") vs (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

} // namespace testing_support
