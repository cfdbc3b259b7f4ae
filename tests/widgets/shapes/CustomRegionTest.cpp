// CustomRegion's control points, its closed curve through CurveUtility, its mesh and collider, and the
// open curve sampled by distance.
#include "widgets/shapes/CurveUtility.h"
#include "widgets/shapes/CustomRegion.h"

#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// Builds regions in a test world and reaches the mesh and collider that sit on the region's own
// object.
class CustomRegionTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;

    // The points are local to the region, so `at` shifts the shape in the world without changing
    // them. Writing controlPoints directly updates nothing else: the curve has to be recalculated
    // first, and Refresh then builds the mesh and collider from it.
    CustomRegion* Region(std::vector<Vector2> points, Vector3 at = {}) {
        auto* parent = w.Create("Regions");
        parent->GetTransform()->SetPosition(at);
        CustomRegion* region = CustomRegion::CreateInstance(parent);
        region->controlPoints = std::move(points);
        region->RecalculateSplinePoints();
        region->Refresh();
        return region;
    }
    static std::vector<Vector2> Triangle() { return {{0, 0}, {4, 0}, {2, 3}}; }
    engine::PolygonCollider2D* Collider(CustomRegion* r) { return r->Owner()->GetComponent<engine::PolygonCollider2D>(); }
    const std::shared_ptr<engine::Mesh>& MeshOf(CustomRegion* r) {
        return r->Owner()->GetComponent<engine::MeshFilter>()->SharedMesh();
    }
};

TEST(CurveUtilityTest, ClampListPosWrapsAClosedList) {
    // In a list of five, -1 becomes the last index 4, while 5 and 6 run on to 0 and 1. Neighbours
    // of the first and last point can thus be looked up without special cases.
    const std::pair<int, int> cases[] = {{-1, 4}, {5, 0}, {6, 1}, {3, 3}, {0, 0}};
    for (auto [pos, expected] : cases) EXPECT_EQ(CurveUtility::ClampListPos(pos, 5), expected) << pos;
}

TEST(CurveUtilityTest, CatmullRomPassesThroughItsInnerPoints) {
    const Vector3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 1, 0}, p3{2, 1, 0};
    EXPECT_EQ(CurveUtility::GetCatmullRomPosition(0, p0, p1, p2, p3), p1);
    EXPECT_EQ(CurveUtility::GetCatmullRomPosition(1, p0, p1, p2, p3), p2);
    // Halfway, the four points weigh -1/16, 9/16, 9/16 and -1/16. For x that is (1 + 0 + 9 - 2) /
    // 16 = 0.5, and for y (0 + 0 + 9 - 1) / 16 = 0.5.
    EXPECT_EQ(CurveUtility::GetCatmullRomPosition(0.5f, p0, p1, p2, p3), Vector3(0.5f, 0.5f, 0));
}

TEST_F(CustomRegionTest, CurvePointsPerControlPointFollowTheSmoothnessFromOneToTwenty) {
    // The triangle has three points, so the count is three times the smoothness after it is held
    // to 1 to 20: 0 and -5 count as 1 and give 3, and 50 counts as 20 and gives 60.
    const std::pair<int, std::size_t> cases[] = {{10, 30}, {0, 3}, {1, 3}, {2, 6}, {20, 60}, {50, 60}, {-5, 3}};
    for (auto [smoothness, count] : cases) {
        CustomRegion* region = Region(Triangle());
        region->curveSmoothness = smoothness;
        region->RecalculateSplinePoints();
        EXPECT_EQ(region->splinePoints.size(), count) << smoothness;
    }
    // Each segment ends on its far control point; the list closes on the first.
    CustomRegion* region = Region(Triangle());
    // At the default of ten curve points to a segment, index 9 is the end of the first one, which
    // runs from (0, 0) to (4, 0).
    EXPECT_TRUE(Vector3::Distance(region->splinePoints[9], {4, 0, 0}) < 1e-5f);
    EXPECT_TRUE(Vector3::Distance(region->splinePoints.back(), {0, 0, 0}) < 1e-5f);
    // A single control point has no segment to sample, so the curve stays empty.
    EXPECT_TRUE(Region({{1, 1}})->splinePoints.empty());
}

TEST_F(CustomRegionTest, AddControlPointAppendsOrInsertsAndReturnsTheIndex) {
    struct Case {
        // Only an index of an existing point inserts. -1, 7 and 3, which equals the size, all
        // append, so the returned index is 3.
        int insertPoint, expected;
    } cases[] = {{-1, 3}, {1, 1}, {7, 3}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        CustomRegion* region = Region(Triangle());
        const Vector2 oldPoint1 = region->controlPoints[1];
        EXPECT_EQ(region->AddControlPoint({2, -1}, c.insertPoint), c.expected) << c.insertPoint;
        ASSERT_EQ(region->controlPoints.size(), 4u);
        EXPECT_EQ(region->controlPoints[static_cast<std::size_t>(c.expected)], Vector2(2, -1));
        if (c.insertPoint == 1) {
            EXPECT_EQ(region->controlPoints[2], oldPoint1);
        }
        // Four control points at the default smoothness of 10.
        EXPECT_EQ(region->splinePoints.size(), 40u); // recalculated
    }
}

TEST_F(CustomRegionTest, EditsAreInTheRegionsLocalPlaneAndBadIndicesStillRefresh) {
    CustomRegion* region = Region(Triangle(), {10, 5, 0});
    // The method takes world coordinates: (12, 4) less the region's place at (10, 5) is stored as
    // (2, -1).
    EXPECT_EQ(region->AddControlPoint({12, 4}, -1), 3);
    EXPECT_EQ(region->controlPoints[3], Vector2(2, -1));
    EXPECT_EQ(region->ControlPointsInWorldSpace()[3], Vector3(12, 4, 0));
    EXPECT_TRUE(region->isValid());

    // Changed directly, so the curve still has its old length. The count of 4 × 2 = 8 below can
    // only come from the recalculation inside SetControlPoint.
    region->curveSmoothness = 2;
    region->SetControlPoint(9, {0, 0}); // no point changes, the curve is recalculated anyway
    EXPECT_EQ(region->controlPoints.size(), 4u);
    EXPECT_EQ(region->splinePoints.size(), 8u);
    region->RemoveControlPointAtIndex(-1);
    EXPECT_EQ(region->controlPoints.size(), 4u);
    region->RemoveControlPointAtIndex(3);
    EXPECT_EQ(region->controlPoints.size(), 3u);
    region->SetControlPoint(0, {11, 5});
    EXPECT_EQ(region->controlPoints[0], Vector2(1, 0));
    region->SetEditable(false);
    EXPECT_FALSE(region->isEditable());
}

TEST_F(CustomRegionTest, RefreshBuildsAFilledMeshAndAColliderHiddenAtStart) {
    CustomRegion* region = Region({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {10, 0, 0});
    const auto& mesh = MeshOf(region);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->Triangles().empty());
    ASSERT_EQ(Collider(region)->PathCount(), 1);
    // The collider's outline is the sampled curve itself, one point for each curve point.
    EXPECT_EQ(Collider(region)->Points().size(), region->splinePoints.size());
    // The mesh covers the curve's area: its triangles add up to the outline's.
    float meshArea = 0;
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        meshArea += 0.5f * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Magnitude();
    float outlineArea = 0;
    const auto& path = Collider(region)->Points();
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The remainder joins the last point to the first, closing the outline. The sum is signed
        // by the direction of travel, hence the absolute value in the comparison.
        const Vector2 a = path[i], b = path[(i + 1) % path.size()];
        outlineArea += 0.5f * (a.x * b.y - a.y * b.x);
    }
    EXPECT_NEAR(meshArea, std::abs(outlineArea), 1e-2f);

    auto* mr = region->Owner()->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(mr->Enabled());
    w.Step();
    EXPECT_FALSE(mr->Enabled()); // hidden from the start; the shape stays as mesh and collider
    EXPECT_NE(engine::Physics2D::OverlapPoint({12, 2}), nullptr);
    // The curve bulges beyond its control points: halfway down the left side x is -(4 + 4) / 16 =
    // -0.5 locally, or 9.5 in the world. The probe at 9 is clear of that bulge.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({9, 2}), nullptr);
}

TEST_F(CustomRegionTest, ACurveThatCannotBeFilledKeepsThePreviousMeshAndCollider) {
    CustomRegion* region = Region({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // A copy of the pointer, so the first mesh stays alive and the comparison below asks whether
    // it is still the very same mesh, not merely an equal one.
    const auto before = MeshOf(region);
    const auto path = Collider(region)->Points();
    struct Case {
        const char* what;
        std::vector<Vector2> points;
    } cases[] = {
        {"crossing itself", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}}},
        {"two points", {{0, 0}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        region->controlPoints = c.points;
        region->RecalculateSplinePoints();
        region->Refresh();
        EXPECT_EQ(MeshOf(region), before);
        EXPECT_EQ(Collider(region)->Points(), path);
    }
    // At least one warning for each of the three curves; a curve may log more than one.
    EXPECT_GE(w.CountLog(engine::LogType::Warning, "cannot be filled"), 3);

    // Unlike a curve that cannot be filled, clearing the points does remove the mesh and the
    // collider's path.
    region->ClearPoints();
    EXPECT_TRUE(region->controlPoints.empty());
    EXPECT_TRUE(region->splinePoints.empty());
    EXPECT_EQ(MeshOf(region), nullptr);
    EXPECT_EQ(Collider(region)->PathCount(), 0);
    region->Refresh(); // an empty curve changes nothing
    EXPECT_EQ(MeshOf(region), nullptr);
}

TEST(CurveUtilityTest, FixedSegmentSizeSamplesEachSpanByItsLength) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}};
    const auto curve = CurveUtility::GetSmoothCurveWithFixedSegmentSize(points, 0.5f);
    // Spans of length 1 and 3: 2 and 6 steps, so 1 and 5 samples between the points.
    ASSERT_EQ(curve.size(), 3u + 1 + 5);
    EXPECT_EQ(curve[0], points[0]);
    // One sample lies between the first two points, so the second point moves from index 1 to
    // index 2.
    EXPECT_EQ(curve[2], points[1]);
    EXPECT_EQ(curve.back(), points[2]);
    // With smoothed tangents the curve at 0.5 bends ahead of the corner instead of following the line.
    EXPECT_GT(curve[1].x, 0.5f);
    EXPECT_LT(curve[1].y, 0.0f);
    // A segment size of 0 cannot divide a span, so only the given points come back.
    EXPECT_EQ(CurveUtility::GetSmoothCurveWithFixedSegmentSize(points, 0).size(), 3u);
    EXPECT_TRUE(CurveUtility::GetSmoothCurveWithFixedSegmentSize({}, 1).empty());
}

} // namespace
