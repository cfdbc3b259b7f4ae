// Collider extensions: random points inside a 2D collider, polygon paths, and the polygon collider of a component.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders2D.h"
#include "foundation/extensions/SceneObjectExtensions.h" // BehaviourExtensions: its collider helpers are defined here

#include <vector>

namespace ZestLib {

struct Collider2DExtensions {
    /// Draws per point stop after this many misses; the point is then the bounding box's centre.
    static constexpr int kMaxDrawsPerPoint = 1000;

    /// count points, each drawn uniformly in the collider's world bounding box until the collider contains
    /// it. A collider without area (or one too thin to be hit) would never be hit: after kMaxDrawsPerPoint
    /// misses the point is the box's centre, logged once per call.
    static std::vector<engine::Vector2> FindRandomPointsInTarget(const engine::Collider2D& collider, int count);
};

struct PolygonCollider2DExtensions {
    /// One list per path, in path order, in the collider's local coordinates.
    static std::vector<std::vector<engine::Vector2>> GetAllPoints(const engine::PolygonCollider2D& collider);
};

} // namespace ZestLib
