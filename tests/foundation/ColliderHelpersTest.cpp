// Collider helpers: random points land inside, a collider without area ends its draws, polygon paths,
// and the polygon collider of a component.
#include "foundation/extensions/ColliderExtensions.h"

#include "engine/core/Random.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace ZestLib;

TEST(ColliderHelpers, RandomPointsLieInsideTheColliderAndAnAreaLessOneEndsAtItsCentre) {
    testing_support::TestWorld w;
    // A fixed seed makes the same points come up on every run, so a failure can be repeated.
    Random::InitState(3);
    auto* o = w.Create("target");
    // Off the origin, points left in the circle's local space would miss it and fail the check
    // below.
    o->GetTransform()->SetPosition({10, 0, 0});
    auto* circle = o->AddComponent<CircleCollider2D>();
    const auto points = Collider2DExtensions::FindRandomPointsInTarget(*circle, 50);
    ASSERT_EQ(points.size(), 50u);
    for (auto p : points) EXPECT_TRUE(circle->OverlapPoint(p)) << p.x << "," << p.y;

    auto* edge = w.Create("line")->AddComponent<EdgeCollider2D>(); // a line encloses nothing
    // The caller still gets as many points as it asked for. When no draw can land inside, the
    // bounds' centre stands in.
    const auto stuck = Collider2DExtensions::FindRandomPointsInTarget(*edge, 2);
    const Bounds box = edge->GetBounds();
    ASSERT_EQ(stuck.size(), 2u);
    EXPECT_EQ(stuck[0], Vector2(box.center.x, box.center.y));
    // The warning is given once for the call, not once for each of the two points.
    EXPECT_EQ(w.CountLog(LogType::Warning, "FindRandomPointsInTarget"), 1);
}

TEST(ColliderHelpers, PolygonColliderOfAComponent) {
    testing_support::TestWorld w;
    auto* bare = w.Create("bare")->AddComponent<SpriteRenderer>(); // no sprite shown
    auto* made = BehaviourExtensions::GetOrAddPolygonCollider2D(*bare);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Points().empty()) << "no fitted shape without a sprite";
    // A second call must return the existing collider, not add another.
    EXPECT_EQ(BehaviourExtensions::GetOrAddPolygonCollider2D(*bare), made);

    made->SetPathCount(2);
    made->SetPath(0, {{0, 0}, {1, 0}, {0, 1}});
    made->SetPath(1, {{2, 2}, {3, 2}, {2, 3}});
    const auto all = PolygonCollider2DExtensions::GetAllPoints(*made);
    // Points stay grouped by path, so the outer size is 2 and all[1][0] is the first corner of the
    // second triangle.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][0], Vector2(2, 2));

    BehaviourExtensions::DestroyPolygonCollider2D(*bare);
    // The collider is gone without stepping the world, so removal takes effect within the call.
    EXPECT_EQ(bare->GetComponent<PolygonCollider2D>(), nullptr);
}
