/*
 * Samples points inside a 2D collider by rejection, returns a polygon collider's paths, and finds,
 * adds or removes the polygon collider on the object that owns a component. The helpers keep
 * nothing between calls. The block at the end registers them by name for reflection; its lambdas
 * dereference the receiver without a check, so callers must pass one that is not null.
 */
#include "foundation/extensions/ColliderExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace ZestLib {

std::vector<engine::Vector2> Collider2DExtensions::FindRandomPointsInTarget(const engine::Collider2D& collider, int count) {
    std::vector<engine::Vector2> points;
    if (count <= 0) return points;
    points.reserve(static_cast<std::size_t>(count));
    const engine::Bounds box = collider.GetBounds();
    const engine::Vector3 min = box.Min(), max = box.Max();
    bool gaveUp = false;
    for (int i = 0; i < count; ++i) {
        engine::Vector2 p;
        bool hit = false;
        // Ends at the first hit, so a collider filling half its box needs about two draws a point
        // on average. The cap is what ends the loop when nothing can be hit.
        for (int draw = 0; draw < kMaxDrawsPerPoint && !hit; ++draw) {
            p = {engine::Random::Range(min.x, max.x), engine::Random::Range(min.y, max.y)};
            hit = collider.OverlapPoint(p);
        }
        if (!hit) {
            // Replaces the last missed draw, so the list still holds count points. The centre need
            // not lie inside the collider, for instance when it is L-shaped.
            p = {box.center.x, box.center.y};
            gaveUp = true;
        }
        points.push_back(p);
    }
    // One flag for the whole call: fifty failed points give one warning, not fifty.
    if (gaveUp)
        engine::Debug::LogWarning("FindRandomPointsInTarget: the collider encloses no area that draws can hit; "
                                  "using its box centre",
                                  &collider);
    return points;
}

std::vector<std::vector<engine::Vector2>> PolygonCollider2DExtensions::GetAllPoints(const engine::PolygonCollider2D& collider) {
    return collider.Paths();
}

engine::PolygonCollider2D* BehaviourExtensions::GetOrAddPolygonCollider2D(const engine::Component& component) {
    engine::SceneObject* owner = component.Owner();
    if (auto* existing = owner->GetComponent<engine::PolygonCollider2D>()) return existing;
    auto* added = owner->AddComponent<engine::PolygonCollider2D>();
    const auto* renderer = owner->GetComponent<engine::SpriteRenderer>();
    // Reached only for a collider added just now; one that already existed keeps its shape.
    // AddComponent may return null, which is passed on to the caller.
    if (added && (!renderer || !renderer->GetSprite())) added->SetPoints({});
    return added;
}

void BehaviourExtensions::DestroyPolygonCollider2D(const engine::Component& component) {
    engine::SceneObject* owner = component.Owner();
    if (auto* collider = owner->GetComponent<engine::PolygonCollider2D>()) owner->GetWorld()->DestroyImmediate(collider);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Collider2DExtensions) {
    type.Extension("FindRandomPointsInTarget", +[](engine::Collider2D* c, int count) {
            return ZestLib::Collider2DExtensions::FindRandomPointsInTarget(*c, count);
        })
        .Extension("GetAllPoints", +[](engine::PolygonCollider2D* c) { return ZestLib::PolygonCollider2DExtensions::GetAllPoints(*c); })
        .Extension("GetOrAddPolygonCollider2D", +[](engine::Component* c) { return ZestLib::BehaviourExtensions::GetOrAddPolygonCollider2D(*c); })
        .Extension("DestroyPolygonCollider2D", +[](engine::Component* c) { ZestLib::BehaviourExtensions::DestroyPolygonCollider2D(*c); });
}
