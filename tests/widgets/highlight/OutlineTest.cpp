// Outline's lines along the collider paths of a sprite or a spline region: shown with the component,
// flashed, pulsed, and rebuilt after the sprite changed.
#include "widgets/highlight/Outline.h"

#include "widgets/shapes/CustomRegion.h"

#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Vector3;
using ZestLib::Outline;

namespace {

class OutlineTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    engine::SpriteRenderer* sprite = nullptr;

    // The enabled flag, the order offset and the width are all set before the step, so the outline
    // starts with them. The later checks rest on these numbers: sorting order 4 + 2 = 6 and line
    // width 3 × 0.07 = 0.21.
    Outline* OnSprite(const char* picture, bool enabled = true) {
        auto* o = w.Create("Picture");
        sprite = o->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(engine::Resources::Load<engine::Sprite>(picture));
        sprite->SetSortingOrder(4);
        auto* outline = o->AddComponent<Outline>();
        outline->SetEnabled(enabled);
        outline->sortOrderOffset = 2;
        outline->lineWidth = 3;
        w.Step();
        return outline;
    }
    // Collider paths are flat, so z = 0 is added to compare them exactly with the line positions.
    static std::vector<Vector3> Path3D(const std::vector<engine::Vector2>& path) {
        std::vector<Vector3> out;
        for (auto p : path) out.push_back({p.x, p.y, 0});
        return out;
    }
    // One line is expected for each collider path, in the same order. The assert on the counts
    // ends this helper early, so the loop does not index past the lines, but the calling test
    // carries on.
    static void ExpectLinesFollow(const Outline& outline, const engine::PolygonCollider2D& collider) {
        ASSERT_EQ(outline.outlines.size(), static_cast<std::size_t>(collider.PathCount()));
        for (int i = 0; i < collider.PathCount(); ++i) EXPECT_EQ(outline.outlines[i]->Positions(), Path3D(collider.GetPath(i)));
    }
    static bool AllShown(const Outline& outline, bool shown) {
        for (auto& line : outline.outlines)
            if (line->Enabled() != shown) return false;
        // An outline without lines counts as neither shown nor hidden, so these checks cannot pass
        // just because there was nothing to look at.
        return !outline.outlines.empty();
    }
};

TEST_F(OutlineTest, LinesFollowTheSpriteColliderAndShowWithTheComponent) {
    Outline* outline = OnSprite("Apple");
    auto* collider = outline->Owner()->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(collider, nullptr); // added and fitted to the sprite
    // A plain box has four points, so more than four means that the picture's shape was followed.
    EXPECT_GT(collider->GetTotalPointCount(), 4);
    ExpectLinesFollow(*outline, *collider);
    for (auto& line : outline->outlines) {
        EXPECT_EQ(line->Owner()->Name(), "OutlineRenderer");
        EXPECT_EQ(line->Owner()->Parent(), outline->Owner());
        EXPECT_TRUE(line->Loop());
        // The positions are in the owner's space, the same as the collider's paths. Together with
        // the parent checked above, this lets the lines move with the picture.
        EXPECT_FALSE(line->UseWorldSpace());
        EXPECT_FALSE(line->ShadowCasting());
        ASSERT_NE(line->SharedMaterial(), nullptr);
        EXPECT_EQ(line->SharedMaterial()->Name(), "Outline");
        EXPECT_FLOAT_EQ(line->WidthMultiplier(), 3 * 0.07f);
        EXPECT_EQ(line->SortingOrder(), 6);
        EXPECT_EQ(line->StartColor(), ZestLib::kDefaultHighlightColor);
    }
    EXPECT_TRUE(AllShown(*outline, true));
    outline->StopOutline();
    EXPECT_TRUE(AllShown(*outline, false));
    outline->StartOutline();
    EXPECT_TRUE(AllShown(*outline, true));

    sprite->SetSortingOrder(10); // configured again every frame
    w.Step();
    // The new base order of 10 plus the offset of 2 gives 12.
    EXPECT_EQ(outline->outlines[0]->SortingOrder(), 12);
}

TEST_F(OutlineTest, FlashingFadesTheLinesByTheSharedRuleAndStopsTransparent) {
    Outline* outline = OnSprite("Apple", false);
    // The outline starts out disabled here, so StartFlashing has to enable the component as well
    // as show its lines.
    outline->StartFlashing();
    EXPECT_TRUE(outline->Enabled());
    EXPECT_TRUE(AllShown(*outline, true));
    for (int frames : {1, 20}) {
        w.Steps(frames);
        // As with the fill highlight, weight 0 is the full highlight, while weight 1 is here the
        // transparent colour.
        const float weight = ZestLib::FlashWeight(engine::Time::TimeSinceStart() - outline->_flashStartTime);
        const Color expected = Color::Lerp(outline->highlightColor, outline->transparentColor(), weight);
        EXPECT_NEAR(outline->outlines[0]->StartColor().a, expected.a, 1e-4f);
    }
    // Flashing colours the lines alone. If it wrote to highlightColor, each frame would blend from
    // an already faded colour.
    EXPECT_EQ(outline->highlightColor, ZestLib::kDefaultHighlightColor);
    outline->StopFlashing();
    // A frame passes first, so the check would also catch an update that coloured the lines again
    // after the stop.
    w.Step();
    EXPECT_EQ(outline->outlines[0]->EndColor(), outline->transparentColor());

    // A temporary colour reaches the lines but not highlightColor, whereas SetColor changes
    // highlightColor itself. That is why Highlight can bring the lines back to blue after the
    // second temporary red.
    outline->SetTemporaryColor(Color::Red());
    EXPECT_EQ(outline->outlines[0]->StartColor(), Color::Red());
    EXPECT_EQ(outline->highlightColor, ZestLib::kDefaultHighlightColor);
    outline->SetColor(Color::Blue());
    EXPECT_EQ(outline->highlightColor, Color::Blue());
    outline->SetTemporaryColor(Color::Red());
    outline->Highlight();
    EXPECT_EQ(outline->outlines[0]->StartColor(), Color::Blue());
}

TEST_F(OutlineTest, APulseShowsTheLinesOfADisabledOutlineAndHidesThemAfterASecond) {
    Outline* outline = OnSprite("Apple", false);
    outline->PulseAndFade();
    EXPECT_TRUE(AllShown(*outline, true));
    EXPECT_EQ(outline->outlines[0]->StartColor(), outline->highlightColor);
    // Half of the 60 frame fade leaves about half the alpha, and the tolerance allows for three
    // frames either way.
    w.Steps(30);
    EXPECT_NEAR(outline->outlines[0]->StartColor().a, 0.5f, 0.05f);
    // After 62 frames the pulse is over. The lines are hidden again, and their full colour is put
    // back so that the next showing does not start out faded.
    w.Steps(32);
    EXPECT_TRUE(AllShown(*outline, false));
    EXPECT_EQ(outline->outlines[0]->StartColor(), outline->highlightColor);
}

TEST_F(OutlineTest, RebuiltAfterTheSpriteChangedTheLinesFollowTheNewShapeHiddenUntilShown) {
    Outline* outline = OnSprite("Apple");
    // This copies the positions, because the rebuild below replaces the lines they came from.
    const auto before = outline->outlines[0]->Positions();
    sprite->SetSprite(engine::Resources::Load<engine::Sprite>("Star"));
    outline->ReconstructOutline();
    // The collider is looked up after the rebuild, since a pointer fetched earlier could refer to
    // one that has been replaced.
    auto* collider = outline->Owner()->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    ExpectLinesFollow(*outline, *collider);
    EXPECT_NE(outline->outlines[0]->Positions(), before);
    EXPECT_TRUE(AllShown(*outline, false));
    // The old line objects leave the hierarchy by the end of a frame, so the children are counted
    // after a step.
    w.Step();
    EXPECT_EQ(outline->Owner()->ChildCount(), static_cast<int>(outline->outlines.size())); // old lines gone
    // The component was never disabled although its new lines are hidden, so the test goes through
    // a full off and on before it expects them to show.
    outline->StopOutline();
    outline->StartOutline();
    EXPECT_TRUE(AllShown(*outline, true));
}

TEST_F(OutlineTest, ARegionIsOutlinedAlongItsCurveAlsoWhenRebuilt) {
    CustomRegion* region = CustomRegion::CreateInstance(w.Create("Regions"));
    region->controlPoints = {{0, 0}, {4, 0}, {2, 3}};
    // The curve is computed and the region refreshed before the outline is added, so that the
    // outline starts with a finished shape to follow.
    region->RecalculateSplinePoints();
    region->Refresh();
    auto* outline = region->Owner()->AddComponent<Outline>();
    outline->sortOrderOffset = 7;
    w.Step();
    auto* collider = region->Owner()->GetComponent<engine::PolygonCollider2D>();
    ASSERT_EQ(outline->outlines.size(), 1u);
    // The line has a position for each point of the curve, not just for the three control points.
    EXPECT_EQ(outline->outlines[0]->PositionCount(), static_cast<int>(region->splinePoints.size()));
    ExpectLinesFollow(*outline, *collider);
    // The base order is zero here, so the offset of 7 is the whole sorting order.
    EXPECT_EQ(outline->outlines[0]->SortingOrder(), 7);

    outline->ReconstructOutline(); // the region builds its collider again from the curve
    collider = region->Owner()->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTotalPointCount(), static_cast<int>(region->splinePoints.size()));
    ExpectLinesFollow(*outline, *collider);
}

TEST_F(OutlineTest, WithoutASpriteTheColliderIsEmptyAndNothingIsDrawn) {
    auto* o = w.Create("Empty");
    auto* outline = o->AddComponent<Outline>();
    w.Steps(2);
    auto* collider = o->GetComponent<engine::PolygonCollider2D>();
    // A collider is added even with no picture to fit, but it has no points.
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTotalPointCount(), 0);
    // The loop accepts both outcomes: no lines at all, or lines with nothing to draw.
    for (auto& line : outline->outlines) EXPECT_FALSE(line->IsVisible());
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

} // namespace
