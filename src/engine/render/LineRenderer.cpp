/*
 * Turns a list of points into a flat coloured band and computes its bounds; for trails it also
 * adds and retires points over time. BakeMesh measures the distance along the line, then asks
 * WidthAt and ColorAt for the look at each point. A trail keeps a time stamp beside each point in
 * a second list. The line interface can change the points alone, so LateUpdate first brings the
 * two lists to the same length, then drops old points, then adds a new one.
 */
#include "engine/render/LineRenderer.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A negative count is treated as 0; cast directly, it would become a huge size.
void PolylineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

Vector3 PolylineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError("line position " + std::to_string(index) + " is out of range", this);
        return {};
    }
    return positions_[static_cast<std::size_t>(index)];
}

void PolylineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError("line position " + std::to_string(index) + " is out of range", this);
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

float PolylineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // With widths 1 to 3 and multiplier 2, t = 0.25 gives (1 + 2 * 0.25) * 2 = 3.
    return (startWidth_ + (endWidth_ - startWidth_) * t) * widthMultiplier_;
}

Color PolylineRenderer::ColorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }

void PolylineRenderer::BakeMesh(Mesh& mesh) const {
    // Cleared before the early return, so a line with fewer than two points leaves an empty mesh
    // rather than the previous band.
    mesh.Clear();
    std::vector<Vector3> points = positions_;
    // Closes the loop on the copy, leaving positions_ as it is. Two points are not closed, as that
    // would lay the band back over its one segment.
    if (loop_ && points.size() > 2) points.push_back(points.front());
    const std::size_t n = points.size();
    if (n < 2) return;
    // Running distance from the start: points at x = 0, 1 and 4 give 0, 1, 4, and so t = 0, 0.25,
    // 1 below.
    std::vector<float> along(n, 0);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    const float total = along.back();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    vertices.reserve(2 * n);
    colors.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The side direction halves the corner between the segments before and after the point.
        const Vector3 in = i > 0 ? (points[i] - points[i - 1]).Normalized() : Vector3{};
        const Vector3 out = i + 1 < n ? (points[i + 1] - points[i]).Normalized() : Vector3{};
        Vector3 dir = (in + out).Normalized();
        // The sum is zero when the line turns straight back or both neighbours coincide with the
        // point. The outgoing direction is then used, or the incoming one if there is none.
        if (dir.SqrMagnitude() == 0) dir = out.SqrMagnitude() > 0 ? out : in;
        // A quarter turn to the left in the xy plane: travel along (1, 0) gives the side (0, 1).
        // Travel straight along z gives no side, so the band has no width there.
        const Vector3 side(-dir.y, dir.x, 0);
        // When all points coincide, total is 0 and the index stands in for distance, avoiding 0 /
        // 0: three points get t = 0, 0.5, 1. n is at least 2 here, so n - 1 is not zero.
        const float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = WidthAt(t) * 0.5f;
        vertices.push_back(points[i] + side * half);
        vertices.push_back(points[i] - side * half);
        colors.push_back(ColorAt(t));
        colors.push_back(ColorAt(t));
    }
    std::vector<int> triangles;
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int a = 2 * i;
        // Even indices are the left edge, odd ones the right. Segment 0 gives 0, 2, 1 and 1, 2, 3;
        // segment 1 gives 2, 4, 3 and 3, 4, 5.
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
}

Bounds PolylineRenderer::LocalBounds() const {
    if (positions_.empty()) return {};
    Vector3 lo = positions_[0], hi = positions_[0];
    for (const Vector3& p : positions_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // The width runs linearly between the ends, so the larger end width covers the points between.
    b.Expand(std::max(startWidth_, endWidth_) * widthMultiplier_);
    return b;
}

Bounds PolylineRenderer::WorldBounds() const { return useWorldSpace_ ? LocalBounds() : Renderer::WorldBounds(); }

// Both lists are emptied together, since a stamp belongs to the point at the same index.
void TrailRenderer::Clear() {
    positions_.clear();
    stamps_.clear();
}

void TrailRenderer::AddPosition(Vector3 position) {
    positions_.push_back(position);
    stamps_.push_back(Time::TimeSinceStart());
}

void TrailRenderer::AddPositions(std::span<const Vector3> positions) {
    for (const Vector3& p : positions) AddPosition(p);
}

// The resize works both ways: points cut from the end through the line interface lose their stamps
// too.
void TrailRenderer::LateUpdate() {
    // Points set through the line interface carry no stamp of their own; they count as new.
    stamps_.resize(positions_.size(), Time::TimeSinceStart());
    const double now = Time::TimeSinceStart();
    // Counts expired points from the front and stops at the first one young enough, relying on
    // stamps that do not decrease. With time_ 5 and now 12, stamps 6, 6.5 and 8 have ages 6, 5.5
    // and 4, so two are dropped. An age of exactly 5 is kept.
    std::size_t old = 0;
    while (old < stamps_.size() && now - stamps_[old] > time_) ++old;
    positions_.erase(positions_.begin(), positions_.begin() + static_cast<std::ptrdiff_t>(old));
    stamps_.erase(stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(old));
    // Checked after the removal, so a trail that stops emitting still fades away.
    if (!emitting_) return;
    const Vector3 here = Owner()->GetTransform()->Position();
    // The empty test must come first, as back() needs an element. Distance is measured from the
    // last point kept, not the last frame, so slow movement adds up: at 0.04 a frame and a minimum
    // of 0.1, a point is added on the third frame.
    if (positions_.empty() || Vector3::Distance(positions_.back(), here) >= minVertexDistance_) AddPosition(here);
}

} // namespace engine

// PositionCount is a plain property, not a serialized one; LineRenderer serializes its points as a
// whole, and the count comes with them.
ZS_REFLECT(engine::PolylineRenderer) {
    using engine::PolylineRenderer;
    type.Base<engine::Renderer>()
        .Property("PositionCount", &PolylineRenderer::PositionCount, &PolylineRenderer::SetPositionCount)
        .SerializedProperty("StartWidth", &PolylineRenderer::StartWidth, &PolylineRenderer::SetStartWidth)
        .SerializedProperty("EndWidth", &PolylineRenderer::EndWidth, &PolylineRenderer::SetEndWidth)
        .SerializedProperty("WidthMultiplier", &PolylineRenderer::WidthMultiplier, &PolylineRenderer::SetWidthMultiplier)
        .SerializedProperty("StartColor", &PolylineRenderer::StartColor, &PolylineRenderer::SetStartColor)
        .SerializedProperty("EndColor", &PolylineRenderer::EndColor, &PolylineRenderer::SetEndColor)
        .SerializedProperty("NumCapVertices", &PolylineRenderer::NumCapVertices, &PolylineRenderer::SetNumCapVertices)
        .SerializedProperty("NumCornerVertices", &PolylineRenderer::NumCornerVertices, &PolylineRenderer::SetNumCornerVertices)
        .Method("GetPosition", &PolylineRenderer::GetPosition)
        .Method("SetPosition", &PolylineRenderer::SetPosition);
}

// Loop and UseWorldSpace are registered here rather than on the base, so a trail, which sets world
// space in its constructor, does not list them.
ZS_REFLECT(engine::LineRenderer) {
    using engine::LineRenderer;
    type.Base<engine::PolylineRenderer>()
        .SerializedProperty("Loop", &LineRenderer::Loop, &LineRenderer::SetLoop)
        .SerializedProperty("UseWorldSpace", &LineRenderer::UseWorldSpace, &LineRenderer::SetUseWorldSpace)
        .SerializedProperty("Positions", [](const LineRenderer& l) { return l.Positions(); },
                  [](LineRenderer& l, const std::vector<engine::Vector3>& p) { l.SetPositions(p); });
}

ZS_REFLECT(engine::TrailRenderer) {
    using engine::TrailRenderer;
    type.Base<engine::PolylineRenderer>()
        .SerializedProperty("Time", &TrailRenderer::Time, &TrailRenderer::SetTime)
        .SerializedProperty("MinVertexDistance", &TrailRenderer::MinVertexDistance, &TrailRenderer::SetMinVertexDistance)
        .SerializedProperty("Emitting", &TrailRenderer::Emitting, &TrailRenderer::SetEmitting)
        .Method("Clear", &TrailRenderer::Clear)
        .Method("AddPosition", &TrailRenderer::AddPosition);
}
