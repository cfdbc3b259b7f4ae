// CustomRegion: a closed area of the scene around a few control points, smoothed into a closed curve, with a
// flat mesh (hidden once the scene starts) and a 2D polygon collider built from it.
#pragma once

#include "widgets/shapes/FlatPolygon.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

class CustomRegion : public engine::Behaviour {
public:
    /// Curve points a control point, used as 1 to 20.
    int curveSmoothness = 10;
    /// The closed curve in the region's local space.
    std::vector<engine::Vector3> splinePoints;
    bool _isEditable = true;
    /// In the region's local space, as points of the drawing plane.
    std::vector<engine::Vector2> controlPoints;
    PolygonDrawSettings drawSettings;
    engine::Ref<engine::MeshRenderer> mr;

    /// An object "CustomRegion" under parent with a mesh filter, a mesh renderer, a polygon collider and a
    /// region without control points.
    static CustomRegion* CreateInstance(engine::SceneObject* parent);

    bool isValid() const { return controlPoints.size() > 2; }
    bool isEditable() const { return _isEditable; }
    void SetEditable(bool yayornay) { _isEditable = yayornay; }

    /// Appends a 2D world point (insertPoint negative or past the last index), else inserts it there;
    /// returns its index. Every editing operation recalculates the curve and refreshes.
    int AddControlPoint(engine::Vector2 point, int insertPoint);
    void SetControlPoint(int index, engine::Vector2 point);
    void RemoveControlPointAtIndex(int index);
    /// Empties both point lists, drops the mesh at once and clears the collider's path.
    void ClearPoints();
    std::vector<engine::Vector3> ControlPointsInWorldSpace() const;
    void RecalculateSplinePoints();
    /// Rebuilds mesh, material and collider from splinePoints; a curve that cannot be filled (too few
    /// points, no area, crossing itself) leaves them as they were and is logged.
    void Refresh();

protected:
    /// A region loaded with points and no mesh builds its curve, mesh and collider from them.
    void Awake() override;
    void Start() override;

private:
    engine::Vector2 WorldToPlane(engine::Vector2 point) const;
    void Edited();
};
