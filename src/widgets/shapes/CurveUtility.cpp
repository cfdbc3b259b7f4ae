/*
 * Builds denser curves from control points in two independent ways. The closed curve goes from
 * local plane points to world space, through one Catmull-Rom segment per control point with
 * wrapped neighbours, and back to local space. The open curve samples one animation curve per
 * coordinate between neighbouring 3D points. No state is kept between calls.
 */
#include "widgets/shapes/CurveUtility.h"

#include "engine/math/AnimationCurve.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// Past this many samples a segment is cut short: a tiny segment size must not exhaust memory.
constexpr float kMaxSamplesPerSegment = 100000;

} // namespace

int CurveUtility::SegmentCount(int curveSmoothness) {
    return std::clamp(curveSmoothness, 1, 20);
}

// Lets segments near the ends of the list borrow neighbours from the other end. With 4 points, the
// segment at 3 asks for 4 and 5 and gets 0 and 1; the segment at 0 asks for -1 and gets 3.
int CurveUtility::ClampListPos(int pos, int controlPointsCount) {
    if (pos < 0) return controlPointsCount - 1;
    if (pos == controlPointsCount) return 0;
    if (pos > controlPointsCount) return 1;
    return pos;
}

Vector3 CurveUtility::GetCatmullRomPosition(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    // At t = 0 only a remains, giving p1; at t = 1 the four terms sum to 2 * p2, giving p2.
    // Neighbouring segments therefore join at their shared control point.
    const Vector3 a = 2 * p1, b = p2 - p0, c = 2 * p0 - 5 * p1 + 4 * p2 - p3, d = -1 * p0 + 3 * p1 - 3 * p2 + p3;
    return 0.5f * (a + b * t + c * (t * t) + d * (t * t * t));
}

std::vector<Vector3> CurveUtility::ControlPointsInWorldSpace(const engine::Transform& transformUsed,
                                                             const std::vector<Vector2>& controlPoints,
                                                             const PolygonDrawSettings& drawSettings) {
    std::vector<Vector3> world;
    world.reserve(controlPoints.size());
    for (Vector2 p : controlPoints)
        world.push_back(transformUsed.TransformPoint(PlaneTo3D(p, drawSettings.drawingAxis, drawSettings.zPosition)));
    return world;
}

void CurveUtility::GetCatmullRomSpline(std::vector<Vector3>& splinePoints, const engine::Transform& transformUsed, int pos,
                                       int curveSmoothness, const std::vector<Vector2>& controlPoints,
                                       const PolygonDrawSettings& drawSettings) {
    const int n = static_cast<int>(controlPoints.size());
    if (n < 2) return;
    const auto world = ControlPointsInWorldSpace(transformUsed, controlPoints, drawSettings);
    // pos itself is not wrapped, so it must be a valid index.
    const Vector3 p0 = world[ClampListPos(pos - 1, n)], p1 = world[pos], p2 = world[ClampListPos(pos + 1, n)],
                  p3 = world[ClampListPos(pos + 2, n)];
    const int count = SegmentCount(curveSmoothness);
    // Starting at 1 leaves out the segment's start, which the segment before it produces as its
    // end. Four points at smoothness 10 give 40 points, with no joint repeated.
    for (int k = 1; k <= count; ++k) {
        const Vector2 q = PlaneTo2D(GetCatmullRomPosition(static_cast<float>(k) / count, p0, p1, p2, p3), drawSettings.drawingAxis);
        splinePoints.push_back(transformUsed.InverseTransformPoint(Vector3(q.x, q.y, 0)));
    }
}

std::vector<Vector3> CurveUtility::GetSmoothCurveWithSetSegmentCount(const engine::Transform& transformUsed,
                                                                     const std::vector<Vector2>& controlPoints,
                                                                     const PolygonDrawSettings& drawSettings,
                                                                     int curveSmoothness) {
    std::vector<Vector3> curve;
    for (int pos = 0; pos < static_cast<int>(controlPoints.size()); ++pos)
        GetCatmullRomSpline(curve, transformUsed, pos, curveSmoothness, controlPoints, drawSettings);
    return curve;
}

std::vector<Vector3> CurveUtility::GetSmoothCurveWithFixedSegmentSize(const std::vector<Vector3>& controlPoints,
                                                                      float segmentSize) {
    engine::AnimationCurve axes[3];
    for (std::size_t j = 0; j < controlPoints.size(); ++j)
        for (int a = 0; a < 3; ++a) axes[a].AddKey(static_cast<float>(j), controlPoints[j][a]);
    for (auto& curve : axes)
        for (int k = 0; k < curve.Length(); ++k) curve.SmoothTangents(k, 0);

    std::vector<Vector3> result;
    const bool sampled = segmentSize > 0 && std::isfinite(segmentSize);
    for (std::size_t j = 0; j < controlPoints.size(); ++j) {
        result.push_back(controlPoints[j]);
        if (!sampled || j + 1 == controlPoints.size()) continue;
        const float steps = std::floor(Vector3::Distance(controlPoints[j], controlPoints[j + 1]) / segmentSize);
        // The cap is applied while the value is still a float, since a tiny segment size can give
        // more than an int holds. A distance of 10 and a size of 3 give count 3, so samples at j +
        // 1/3 and j + 2/3, even in curve time rather than in distance.
        const int count = static_cast<int>(std::min(steps, kMaxSamplesPerSegment));
        for (int k = 1; k < count; ++k) {
            const float t = static_cast<float>(j) + static_cast<float>(k) / count;
            result.emplace_back(axes[0].Evaluate(t), axes[1].Evaluate(t), axes[2].Evaluate(t));
        }
    }
    return result;
}
