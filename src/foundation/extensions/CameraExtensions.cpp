/*
 * Converts a screen point to world space and clamps it to the camera's viewport, shrunk on each
 * side by a border.
 */
#include "foundation/extensions/CameraExtensions.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"

#include <algorithm>

namespace ZestLib {

using engine::Vector3;

Vector3 CameraExtensions::SafeScreenToWorldPoint(const engine::Camera& camera, Vector3 screenPoint, const ScreenBorder& border) {
    // The incoming z is replaced by 0, so it has no effect on the result.
    const Vector3 p = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    if (!border.IsValid()) {
        engine::Debug::LogError(
            "Screen borders overlapped. Screen borders should be between 0 and 1 and should sum to 1 or less.");
        return p;
    }
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const engine::Rect& v = camera.ViewportRect();
    // The viewport in whole pixels.
    const float left = static_cast<float>(static_cast<int>(v.x * w)), width = static_cast<float>(static_cast<int>(v.width * w));
    const float bottom = static_cast<float>(static_cast<int>(v.y * h)), height = static_cast<float>(static_cast<int>(v.height * h));

    // Borders are fractions of the viewport, not of the screen: with left 100, width 800 and a
    // Left of 0.1, the edge lies at pixel 180.
    const Vector3 lower = camera.ScreenToWorldPoint({left + border.Left * width, bottom + border.Bottom * height, 0});
    const Vector3 upper = camera.ScreenToWorldPoint({left + width - border.Right * width, bottom + height - border.Top * height, 0});
    // The upper limit is applied last, so it wins if rounding makes the two corners cross, a case
    // std::clamp leaves undefined. Depth stays that of the unclamped point.
    return {std::min(std::max(p.x, lower.x), upper.x), std::min(std::max(p.y, lower.y), upper.y), p.z};
}

} // namespace ZestLib
