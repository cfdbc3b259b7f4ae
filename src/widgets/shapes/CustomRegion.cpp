/*
 * Keeps three stages in step: local control points, the smoothed curve made from them, and the
 * mesh and collider built from that curve. Edits convert a world point to local space, change the
 * control points and then run both later stages in order. Code that changes the public fields
 * directly has to call RecalculateSplinePoints and then Refresh itself.
 */
#include "widgets/shapes/CustomRegion.h"

#include "widgets/shapes/CurveUtility.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

using engine::Vector2;
using engine::Vector3;

CustomRegion* CustomRegion::CreateInstance(engine::SceneObject* parent) {
    if (!parent) return nullptr;
    engine::SceneObject* object = parent->GetWorld()->CreateObject("CustomRegion", parent);
    object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    // The collider has no path until Refresh gives it one.
    object->AddComponent<engine::PolygonCollider2D>()->SetPathCount(0);
    auto* region = object->AddComponent<CustomRegion>();
    region->controlPoints.clear();
    return region;
}

void CustomRegion::Awake() {
    // Meshes are not kept in scene files, so the points are the region's scene data.
    const auto* filter = Owner()->GetComponent<engine::MeshFilter>();
    if (filter && filter->SharedMesh()) return;
    // A curve that is already filled is used as it stands; only an empty one is worked out from
    // the control points.
    if (splinePoints.empty()) RecalculateSplinePoints();
    Refresh();
}

void CustomRegion::Start() {
    if (!mr) mr = Owner()->GetComponent<engine::MeshRenderer>();
    // Only the renderer is switched off, so mesh and collider stay in place. Refresh does not
    // enable it again, so later edits leave an existing renderer hidden.
    if (mr) mr->SetEnabled(false);
}

Vector2 CustomRegion::WorldToPlane(Vector2 point) const {
    // The 2D point is first placed on the drawing plane, because the transform works on 3D points.
    // With axis Z and an unrotated, unscaled object at (10, 0, 0), the point (12, 3) becomes (2,
    // 3).
    const Vector3 world = PlaneTo3D(point, drawSettings.drawingAxis, drawSettings.zPosition);
    return PlaneTo2D(Owner()->GetTransform()->InverseTransformPoint(world), drawSettings.drawingAxis);
}

void CustomRegion::Edited() {
    RecalculateSplinePoints();
    Refresh();
}

int CustomRegion::AddControlPoint(Vector2 point, int insertPoint) {
    const Vector2 local = WorldToPlane(point);
    int index = insertPoint;
    // With 4 points, an insertPoint of -1 or 4 appends and returns 4, while 1 inserts there and
    // moves the old points 1 to 3 up by one.
    if (insertPoint < 0 || insertPoint >= static_cast<int>(controlPoints.size())) {
        index = static_cast<int>(controlPoints.size());
        controlPoints.push_back(local);
    } else {
        controlPoints.insert(controlPoints.begin() + insertPoint, local);
    }
    Edited();
    return index;
}

void CustomRegion::SetControlPoint(int index, Vector2 point) {
    // An index out of range changes no point, but the curve is still recalculated and refreshed.
    if (index >= 0 && index < static_cast<int>(controlPoints.size())) controlPoints[static_cast<std::size_t>(index)] = WorldToPlane(point);
    Edited();
}

void CustomRegion::RemoveControlPointAtIndex(int index) {
    // Later points move down by one, so indexes held by a caller past this one no longer match.
    if (index >= 0 && index < static_cast<int>(controlPoints.size())) controlPoints.erase(controlPoints.begin() + index);
    Edited();
}

void CustomRegion::ClearPoints() {
    controlPoints.clear();
    splinePoints.clear();
    // Mesh and collider are emptied here directly, because Refresh returns early on an empty curve
    // and would leave the old ones in place.
    if (auto* filter = Owner()->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(nullptr);
    if (auto* collider = Owner()->GetComponent<engine::PolygonCollider2D>()) collider->SetPathCount(0);
}

std::vector<Vector3> CustomRegion::ControlPointsInWorldSpace() const {
    return CurveUtility::ControlPointsInWorldSpace(*Owner()->GetTransform(), controlPoints, drawSettings);
}

void CustomRegion::RecalculateSplinePoints() {
    splinePoints = CurveUtility::GetSmoothCurveWithSetSegmentCount(*Owner()->GetTransform(), controlPoints, drawSettings,
                                                                   curveSmoothness);
}

void CustomRegion::Refresh() {
    // Fewer than two control points give an empty curve, which ends here without a warning and
    // leaves mesh and collider untouched.
    if (splinePoints.empty()) return;
    std::vector<Vector2> outline;
    outline.reserve(splinePoints.size());
    for (const Vector3& p : splinePoints) outline.emplace_back(p.x, p.y);
    std::string why;
    // Built before any component is touched, so a failure leaves the previous shape whole.
    FlatMesh built = BuildFlatMesh(outline, drawSettings, why);
    if (!built.mesh) {
        engine::Debug::LogWarning("CustomRegion: the curve cannot be filled (" + why + "); mesh and collider are kept", this);
        return;
    }
    auto* filter = Owner()->GetComponent<engine::MeshFilter>();
    if (!filter) filter = Owner()->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(built.mesh);
    if (!mr) mr = Owner()->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = Owner()->AddComponent<engine::MeshRenderer>();
    mr->SetSharedMaterial(drawSettings.frontMaterial);
    auto* collider = Owner()->GetComponent<engine::PolygonCollider2D>();
    if (!collider) collider = Owner()->AddComponent<engine::PolygonCollider2D>();
    // The count comes first so that path 0 exists, as ClearPoints and CreateInstance leave the
    // collider with none. The outline is moved into the collider and must not be read afterwards.
    collider->SetPathCount(1);
    collider->SetPath(0, std::move(outline));
}

ZS_REFLECT(CustomRegion) {
    using T = CustomRegion;
    type.Base<engine::Behaviour>()
        .Field("curveSmoothness", &T::curveSmoothness)
        .Field("splinePoints", &T::splinePoints)
        .Field("_isEditable", &T::_isEditable)
        .Field("controlPoints", &T::controlPoints)
        .Field("drawSettings", &T::drawSettings)
        .Field("mr", &T::mr)
        .Property("isValid", &T::isValid)
        .Property("isEditable", &T::isEditable)
        .Method("SetEditable", &T::SetEditable)
        .Method("AddControlPoint", &T::AddControlPoint)
        .Method("SetControlPoint", &T::SetControlPoint)
        .Method("RemoveControlPointAtIndex", &T::RemoveControlPointAtIndex)
        .Method("ClearPoints", &T::ClearPoints)
        .Method("RecalculateSplinePoints", &T::RecalculateSplinePoints)
        .Method("Refresh", &T::Refresh);
}
