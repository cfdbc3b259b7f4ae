// CameraExtensions: screen points to world points clamped into the part of a camera's view a border leaves clear.
#pragma once

#include "foundation/helpers/ScreenBorder.h"

#include "engine/camera/Camera.h"
#include "engine/math/Vector.h"

namespace ZestLib {

struct CameraExtensions {
    /// The world point of the screen point (x, y; pixels from the bottom left), with x and y clamped into
    /// the camera's viewport less the border's shares of it. Overlapping borders (Left + Right or
    /// Bottom + Top above 1) log an error and give the unclamped world point.
    static engine::Vector3 SafeScreenToWorldPoint(const engine::Camera& camera, engine::Vector3 screenPoint, const ScreenBorder& border);
    static engine::Vector3 SafeScreenToWorldPoint(const engine::Camera& camera, engine::Vector3 screenPoint) {
        return SafeScreenToWorldPoint(camera, screenPoint, ScreenBorder{});
    }
    /// The zero-border form with the result's z replaced.
    static engine::Vector3 SafeScreenToWorldPoint(const engine::Camera& camera, engine::Vector3 screenPoint, float z) {
        engine::Vector3 p = SafeScreenToWorldPoint(camera, screenPoint);
        p.z = z;
        return p;
    }
};

} // namespace ZestLib
