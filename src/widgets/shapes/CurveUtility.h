// CurveUtility: closed Catmull-Rom curves through a region's control points, and an open curve sampled by
// distance.
#pragma once

#include "widgets/shapes/FlatPolygon.h"

#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Transform;
}

class CurveUtility {
public:
    /// The closed curve, in the transform's local space: count points a control point (curveSmoothness
    /// limited to 1..20, below 2 giving 1), each segment ending at its far control point.
    static std::vector<engine::Vector3> GetSmoothCurveWithSetSegmentCount(const engine::Transform& transformUsed,
                                                                          const std::vector<engine::Vector2>& controlPoints,
                                                                          const PolygonDrawSettings& drawSettings,
                                                                          int curveSmoothness);
    /// Appends the points of the segment that starts at control point pos (nothing below 2 points).
    static void GetCatmullRomSpline(std::vector<engine::Vector3>& splinePoints, const engine::Transform& transformUsed,
                                    int pos, int curveSmoothness, const std::vector<engine::Vector2>& controlPoints,
                                    const PolygonDrawSettings& drawSettings);
    /// The uniform Catmull-Rom point at t between p1 and p2.
    static engine::Vector3 GetCatmullRomPosition(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                                 engine::Vector3 p3);
    /// The plane's points in world space.
    static std::vector<engine::Vector3> ControlPointsInWorldSpace(const engine::Transform& transformUsed,
                                                                  const std::vector<engine::Vector2>& controlPoints,
                                                                  const PolygonDrawSettings& drawSettings);
    /// An index wrapped into a closed list: negative gives count - 1, count gives 0, above count 1.
    static int ClampListPos(int pos, int controlPointsCount);
    /// Each control point followed, when a next one exists, by floor(distance / segmentSize) - 1 samples
    /// of x, y and z curves keyed at 0, 1, ... with smoothed tangents. A segment size that is not
    /// positive gives the control points alone.
    static std::vector<engine::Vector3> GetSmoothCurveWithFixedSegmentSize(const std::vector<engine::Vector3>& controlPoints,
                                                                           float segmentSize);
    /// The segment count a control point: curveSmoothness used as 1 to 20.
    static int SegmentCount(int curveSmoothness);
};
