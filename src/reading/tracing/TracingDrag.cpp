/*
 * Follows the pointer while shown and works out by geometry which stroke points it passed on the
 * way. StartDrag has to come first: it sets where the first stretch begins and collects the points
 * to test. Update then checks the stretch from the last position to the new one, and a point
 * reached there can finish the stroke, which hides the drag in the middle of the check.
 */
#include "reading/tracing/TracingDrag.h"

#include "reading/tracing/TracingStrokePoint.h"

#include "foundation/extensions/CameraExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

float WorldRadius(const engine::CircleCollider2D* circle) {
    const engine::Vector3 s = circle->Owner()->GetTransform()->LossyScale();
    // The larger axis decides, and the sign is dropped so that a mirrored object keeps a positive
    // radius: 0.5 under a scale of (-2, 1) gives 1.
    return circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

/// The first share t in [t0, 1] of the stretch a → b at which it lies strictly inside the circle.
bool EntersAlong(engine::Vector2 a, engine::Vector2 b, engine::Vector2 centre, float radius, float t0, float& t) {
    const engine::Vector2 d{b.x - a.x, b.y - a.y};
    const engine::Vector2 at0{a.x + d.x * t0 - centre.x, a.y + d.y * t0 - centre.y};
    if (at0.x * at0.x + at0.y * at0.y < radius * radius) {
        t = t0;
        return true;
    }
    const float A = d.x * d.x + d.y * d.y;
    // The pointer did not move and is not inside, so it cannot enter.
    if (A <= 0) return false;
    const engine::Vector2 f{a.x - centre.x, a.y - centre.y};
    const float B = 2 * (f.x * d.x + f.y * d.y);
    const float C = f.x * f.x + f.y * f.y - radius * radius;
    const float disc = B * B - 4 * A * C;
    if (disc <= 0) return false;
    // The smaller root is the way in, the larger the way out. From (0,0) to (10,0) with a circle
    // of radius 1 at (5,0), A is 100, B is -100 and C is 24, so disc is 400 and first is 0.4, at x
    // = 4.
    const float first = (-B - std::sqrt(disc)) / (2 * A);
    // An entry before t0 has already been left again, as the place at t0 was found not to be
    // inside.
    if (first < t0 || first > 1) return false;
    t = first;
    return true;
}

} // namespace

engine::TrailRenderer* TracingDrag::Trail() {
    if (!trail_) trail_.Reset(Owner()->GetComponent<engine::TrailRenderer>());
    return trail_.Get();
}

engine::Color TracingDrag::Color() {
    auto* trail = Trail();
    return trail ? trail->EndColor() : engine::Color::White();
}

void TracingDrag::SetColor(engine::Color color) {
    if (auto* trail = Trail()) {
        trail->SetStartColor(color);
        trail->SetEndColor(color);
    }
}

engine::Vector3 TracingDrag::PointerWorldPosition(float z) {
    const engine::Vector2 screen = engine::Input::MousePosition();
    if (auto* camera = engine::Camera::Main()) return ZestLib::CameraExtensions::SafeScreenToWorldPoint(*camera, {screen.x, screen.y, 0}, z);
    const engine::Vector2 world = engine::Physics2D::ScreenToWorld(screen);
    return {world.x, world.y, z};
}

void TracingDrag::MoveToPointer() {
    engine::Transform* t = Owner()->GetTransform();
    t->SetPosition(PointerWorldPosition(t->Position().z));
}

void TracingDrag::StartDrag() {
    MoveToPointer();
    // The first stretch starts at the press, not where the previous drag ended.
    last_ = Owner()->GetTransform()->Position();
    points_.clear();
    // The search starts at the parent, so it takes in the points of strokes that lie beside the
    // drag in the scene.
    const engine::SceneObject* root = Owner()->Parent() ? Owner()->Parent() : Owner();
    for (auto* point : root->GetComponentsInChildren<TracingStrokePoint>(true)) points_.emplace_back(point);
    Owner()->SetActive(true);
}

void TracingDrag::Reset() {
    if (auto* trail = Trail()) trail->Clear();
    Owner()->SetActive(false);
}

void TracingDrag::Update() {
    if (!engine::Input::GetMouseButton(0)) {
        // Raised before Reset, while the trail still holds its line. The code below then moves the
        // hidden object, but the active check keeps it from reaching points.
        OnEarlyDragEnd.Raise();
        Reset();
    }
    const engine::Vector3 from = last_;
    MoveToPointer();
    last_ = Owner()->GetTransform()->Position();
    if (Owner()->ActiveInHierarchy()) ReachPointsAlong(from, last_);
}

void TracingDrag::ReachPointsAlong(engine::Vector3 from, engine::Vector3 to) {
    const auto* own = Owner()->GetComponent<engine::CircleCollider2D>();
    const float ownRadius = own ? WorldRadius(own) : 0.0f;
    const engine::Vector2 a{from.x, from.y}, b{to.x, to.y};
    float t0 = 0;
    // Reaching a point shows the next one, which may lie further along the same stretch.
    for (std::size_t round = 0; round <= points_.size(); ++round) {
        TracingStrokePoint* best = nullptr;
        // Larger than any share EntersAlong can return, so the first hit is taken.
        float bestT = 2;
        for (const auto& ref : points_) {
            TracingStrokePoint* point = ref.Get();
            if (!point || point->ReachedWhileShown() || !point->IsActiveAndEnabled()) continue;
            const auto* circle = point->Owner()->GetComponent<engine::CircleCollider2D>();
            if (!circle || !circle->IsActiveAndEnabled()) continue;
            const engine::Vector3 c = point->Owner()->GetTransform()->TransformPoint({circle->Offset().x, circle->Offset().y, 0});
            float t = 0;
            // Adding both radii lets the drag be treated as a bare point: 0.2 and 0.3 touch when
            // the centres are 0.5 apart.
            if (EntersAlong(a, b, {c.x, c.y}, WorldRadius(circle) + ownRadius, t0, t) && t < bestT) {
                best = point;
                bestT = t;
            }
        }
        if (!best) return;
        // The next round searches onward from here, so a point lying only further back on the
        // stretch is not picked up.
        t0 = bestT;
        best->Reach();
        // Reaching the last point makes the letter reset the drag, and nothing more may be reached
        // after that.
        if (!Owner()->ActiveInHierarchy()) return;
    }
}

ZS_REFLECT(TracingDrag) {
    type.Base<engine::Behaviour>()
        .Property("Color", &TracingDrag::Color, &TracingDrag::SetColor)
        .Method("StartDrag", &TracingDrag::StartDrag)
        .Method("Reset", &TracingDrag::Reset);
}
