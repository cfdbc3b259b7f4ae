/*
 * Dresses one stretch of road, once, in Start. It first gives the grounds and roads their
 * colliders, then scatters foreground decorations inside the ground colliders and drops midground
 * decorations and obstacles onto the surface by raycast. The colliders must therefore exist before
 * anything is placed. Without a configuration the colliders are still made, but nothing is
 * scattered, tinted or switched. The member lists and _config serve only this run.
 */
#include "hub/track/EnvironmentRoad.h"

#include "hub/track/EnvironmentData.h"
#include "hub/track/MidgroundDecoration.h"
#include "hub/track/RoadMarkers.h"
#include "hub/track/RoadObstacle.h"
#include "hub/track/SpawnedItemHosts.h"
#include "hub/track/TrackPiece.h"

#include "foundation/extensions/ColliderExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace InfiniteMap {

namespace {
// Rays start at this height and go down, so ground above it is never hit.
constexpr float kRayStartY = 1000;
constexpr float kMidgroundSpacing = 20;

// The offset is in the object's local space, so its scale multiplies it.
engine::PolygonCollider2D* AddGroundCollider(engine::SceneObject* o, int layer, engine::Vector2 offset) {
    o->SetLayer(layer);
    auto* collider = o->AddComponent<engine::PolygonCollider2D>();
    collider->SetOffset(offset);
    return collider;
}
} // namespace

void EnvironmentRoad::Start() {
    std::vector<WhiteGround*> grounds;
    std::vector<Road*> roads;
    Owner()->GetComponentsInChildren(grounds, true);
    Owner()->GetComponentsInChildren(roads, true);
    EnvironmentData* data = EnvironmentData::Instance();
    if (!data) engine::Debug::LogWarning("No EnvironmentData in the scene: the road is not dressed.", this);
    _config = data ? data->Config() : nullptr;
    _groundLayer = engine::LayerMask::NameToLayer("ground");
    if (_groundLayer < 0) engine::Debug::LogError("There is no layer \"ground\": the road's colliders stay on the default layer.", this);
    // The mask is chosen while a negative _groundLayer still marks the missing layer; the next
    // line replaces it with layer 0. Rays then accept every layer, since the colliders are not on
    // one of their own.
    const int groundMask = _groundLayer < 0 ? engine::LayerMask::kAll : engine::LayerMask::GetMask({"ground"});
    if (_groundLayer < 0) _groundLayer = 0;
    // The glue points give the stretch's left and right ends. Without them both bounds keep the
    // values they had.
    if (auto* piece = GetComponent<TrackPiece>(); piece && !piece->GetGluePoints().empty()) {
        _xMin = piece->HeadConnectionPoint()->Position().x;
        _xMax = piece->TailConnectionPoint()->Position().x;
    }

    std::vector<engine::PolygonCollider2D*> groundColliders;
    for (WhiteGround* g : grounds) {
        auto* sprite = g->GetComponent<engine::SpriteRenderer>();
        if (!sprite) continue;
        const float scaleY = g->Owner()->GetTransform()->LocalScale().y;
        _grounds.push_back(sprite);
        // Divided by the scale so that the shift comes out the same on a stretched ground: an
        // offset of 3 at scale 0.5 is stored as 6, and 6 * 0.5 is 3 again. A zero scale gets no
        // offset instead of a division by zero.
        groundColliders.push_back(AddGroundCollider(g->Owner(), _groundLayer, {0, scaleY != 0 ? verticalOffsetForRoadCollider / scaleY : 0}));
    }
    for (Road* r : roads) {
        _roads.push_back(r->Owner()->GetTransform());
        AddGroundCollider(r->Owner(), _groundLayer, {0, verticalOffsetForRoadCollider});
        engine::SceneObject* edges = r->Owner()->Find("EdgeDecorations");
        // Without a configuration the edge decorations stay as the template set them; with one
        // whose list is empty, all of them are hidden.
        if (!edges || !_config) continue;
        const auto& shown = _config->RoadEdgeDecorations;
        for (const auto& child : edges->Children())
            child->SetActive(std::find(shown.begin(), shown.end(), child->Name()) != shown.end());
    }

    if (_config) {
        // Foreground decorations go under the road's own object unless a parent is set, unlike the
        // drops below, which go to the shared hosts.
        engine::Transform* parent = foregroundDecorationParent ? foregroundDecorationParent.Get() : Owner()->GetTransform();
        for (engine::PolygonCollider2D* collider : groundColliders) {
            // Drawn anew for each ground, so a road with two grounds gets two separate counts.
            const int n = engine::Random::Range(_config->MinForegroundDecorations, _config->MaxForegroundDecorations);
            if (n <= 0) continue;
            for (engine::Vector2 p : ZestLib::Collider2DExtensions::FindRandomPointsInTarget(*collider, n)) {
                engine::SceneObject* drawn = _config->GetRandomForegroundDecoration();
                if (!drawn) continue;
                engine::SceneObject* copy = engine::Instantiate(drawn, parent->Owner());
                copy->GetTransform()->SetPositionAndRotation({p.x, p.y, 0}, engine::Quaternion::Identity());
            }
        }

        SpawnedItemHosts* hosts = SpawnedItemHosts::Instance();
        const int k = engine::Random::Range(_config->MinMidgroundDecorations, _config->MaxMidgroundDecorations);
        // k is the number per kMidgroundSpacing units of length, so longer stretches get more: 50
        // units with k = 3 gives 50 / 20 * 3 = 7.5, rounded up to 8. If the tail is not to the
        // right of the head, the result is not positive and no midground is placed.
        const float c = (_xMax - _xMin) / kMidgroundSpacing * static_cast<float>(k);
        const int midgrounds = c > 0 ? static_cast<int>(std::ceil(c)) : 0;
        // A road without a TrackPiece, or whose piece does not allow them, gets no obstacles.
        const int obstacles = GetComponent<TrackPiece>() && GetComponent<TrackPiece>()->allowRoadObstacles
                                  ? engine::Random::Range(_config->MinObstacleItems, _config->MaxObstacleItems)
                                  : 0;
        // Both kinds are placed by the same loop and differ only in count, draw method and host.
        // Without a host the copy is made with no parent.
        const struct {
            int count;
            engine::SceneObject* (EnvironmentConfig::*draw)();
            engine::Transform* host;
        } drops[] = {{midgrounds, &EnvironmentConfig::GetRandomMidgroundDecoration, hosts ? hosts->MidgroundDecorationsHost.Get() : nullptr},
                     {obstacles, &EnvironmentConfig::GetRandomObstacleItem, hosts ? hosts->RoadObstaclesHost.Get() : nullptr}};
        for (const auto& drop : drops) {
            // The count is an upper limit: a ray that misses or a draw that yields nothing is not
            // repeated.
            for (int i = 0; i < drop.count; ++i) {
                const float x = engine::Random::Range(_xMin, _xMax);
                const engine::RaycastHit2D hit = engine::Physics2D::Raycast({x, kRayStartY}, {0, -1}, std::numeric_limits<float>::infinity(), groundMask);
                // Nothing under the ray: nowhere to stand, so this draw places nothing.
                if (!hit) continue;
                engine::SceneObject* drawn = (_config->*drop.draw)();
                if (!drawn) continue;
                engine::SceneObject* copy = engine::Instantiate(drawn, drop.host ? drop.host->Owner() : nullptr);
                // The ray meets the shifted collider, so the shift is taken off again: a hit at y
                // 5 with an offset of 2 places the copy at y 3.
                const engine::Vector3 at{hit.point.x, hit.point.y - verticalOffsetForRoadCollider, 0};
                // Turns the surface normal into a tilt. Level ground has normal (0, 1), an angle
                // of 90, so the tilt is 0; a normal along (-1, 1) has angle 135 and tilts the copy
                // by 45 degrees.
                const float degrees = std::atan2(hit.normal.y, hit.normal.x) * 180.0f / std::numbers::pi_v<float> - 90;
                const engine::Quaternion rotation = engine::Quaternion::Euler({0, 0, degrees});
                // A component with its own Place is handed the position and rotation; only copies
                // with neither component have their transform set directly.
                if (auto* m = copy->GetComponent<MidgroundDecoration>()) m->Place(at, rotation);
                else if (auto* o = copy->GetComponent<RoadObstacle>()) o->Place(at, rotation);
                else copy->GetTransform()->SetPositionAndRotation(at, rotation);
            }
        }

        // Tints the grounds that received a collider; a sprite without a material is passed over.
        for (engine::SpriteRenderer* sprite : _grounds)
            if (const auto& material = sprite->GetMaterial()) material->SetColor(_config->GroundColor);
    }
    // Only for the dressing: nothing is held past this frame.
    _grounds.clear();
    _roads.clear();
    _config = nullptr;
}

} // namespace InfiniteMap

ZS_REFLECT(InfiniteMap::EnvironmentRoad) {
    using T = InfiniteMap::EnvironmentRoad;
    type.Base<engine::Behaviour>()
        .Field("foregroundDecorationParent", &T::foregroundDecorationParent)
        .Field("verticalOffsetForRoadCollider", &T::verticalOffsetForRoadCollider);
}
