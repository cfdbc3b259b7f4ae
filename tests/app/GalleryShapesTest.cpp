// The gallery's "Shapes" panel played as a child would: rounded buttons that ignore presses in their
// cut-off corners, a progress bar stepped by two buttons, and a spline region that answers presses inside
// its curve only (and logs them) and is shown on request.
#include "GalleryFixture.h"

#include "engine/physics/Colliders2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Text.h"

#include "widgets/shapes/CustomRegion.h"
#include "widgets/shapes/RoundedRect.h"

#include <string>

// Checks shapes in two ways: by the mesh data they generate and by whether a press at a chosen
// point gets an answer. Rounded() and Region() fetch the widgets, and the tests assert the result
// before using it. Presses on UI shapes go through PressAt(), which turns a point in the rect into
// a screen point, while the world-space region is projected through the camera first; both end in
// PressAtScreen(). The message line keeps its last text, so an ignored press shows as an unchanged
// message.
class GalleryShapes : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        ShowOnly("Shapes");
        world.Step();
    }
    engine::SceneObject* Panel(std::string_view path) { return Find("Shapes/" + std::string(path)); }
    RoundedRect* Rounded(std::string_view path) {
        engine::SceneObject* o = Panel(path);
        return o ? o->GetComponent<RoundedRect>() : nullptr;
    }
    std::string Said() {
        world.Step(); // the binding copies the message into its text each frame
        auto* text = Panel("Message")->GetComponent<engine::Text>();
        return text ? text->GetText() : "<none>";
    }
    /// A press and release at a point given in a UI object's rect, from its lower-left corner.
    void PressAt(engine::SceneObject* target, engine::Vector2 fromCorner) {
        // The rect is measured from the pivot, so its x and y are the offset of the lower-left
        // corner. With a centred pivot a 220 by 70 button starts at (-110, -35), and the point (2,
        // 2) becomes (-108, -33) before it is transformed.
        const engine::Rect r = target->GetTransform()->AsRect()->GetRect();
        const engine::Vector3 p = target->GetTransform()->TransformPoint({r.x + fromCorner.x, r.y + fromCorner.y, 0});
        PressAtScreen({p.x, p.y});
    }
    void PressAtScreen(engine::Vector2 p) {
        world.PressPointer(p);
        world.Step();
        world.ReleasePointer();
        world.Step();
    }
    float FillQuadRight() {
        const auto& mesh = Rounded("Progress")->GetMesh();
        // Vertices 0 and 2 lie on the left and right sides of the mesh's first quad, so the
        // difference is the drawn width: 250 when a bar 500 wide is half full.
        return mesh.Vertices()[2].position.x - mesh.Vertices()[0].position.x;
    }
    CustomRegion* Region() {
        engine::SceneObject* stage = world.world().FindObject("Shapes stage");
        engine::SceneObject* o = stage ? stage->Find("Region") : nullptr;
        return o ? o->GetComponent<CustomRegion>() : nullptr;
    }
};

TEST_F(GalleryShapes, RoundedButtonsDrawShadowFillAndBorderAndIgnoreTheirCorners) {
    RoundedRect* blue = Rounded("Blue button");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(blue->GetMaterial(), nullptr);
    EXPECT_EQ(blue->GetMaterial()->Shader(), "UI/RoundedRect");
    const auto& mesh = blue->GetMesh();
    // Twelve vertices make three quads of four, so indices 0, 4 and 8 below are the first vertex
    // of each quad.
    ASSERT_EQ(mesh.VertexCount(), 12);
    EXPECT_EQ(mesh.Channels()[0].uv3, engine::Vector2(0, 1));
    EXPECT_EQ(mesh.Channels()[4].uv1, engine::Vector2(220, 70));
    EXPECT_EQ(mesh.Channels()[8].uv2, engine::Vector2(20, 4));

    EXPECT_EQ(Said(), "Press a rounded button");
    PressAt(Panel("Blue button"), {2, 2}); // outside the corner's arc
    EXPECT_EQ(Said(), "Press a rounded button");
    // Just as close to the lower edge as the press before, but further along it, past the
    // rounding, so this one counts.
    PressAt(Panel("Blue button"), {30, 2});
    EXPECT_EQ(Said(), "The blue button was pressed");
    // Aims near the opposite, upper right corner. The message still names the blue button, which
    // shows that the orange one did not react.
    PressAt(Panel("Orange button"), {218, 68});
    EXPECT_EQ(Said(), "The blue button was pressed");
    Tap(Panel("Orange button"));
    EXPECT_EQ(Said(), "The orange button was pressed");
}

TEST_F(GalleryShapes, TheProgressBarStepsByQuartersBetweenEmptyAndFull) {
    RoundedRect* bar = Rounded("Progress");
    ASSERT_NE(bar, nullptr);
    world.Step();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(FillQuadRight(), 250);
    // Starting from 0.5, two presses fill the bar and the third must leave it at 1 instead of
    // going past.
    for (float expected : {0.75f, 1.0f, 1.0f}) {
        Tap(Panel("More"));
        world.Step();
        EXPECT_FLOAT_EQ(bar->FillAmount(), expected);
    }
    EXPECT_FLOAT_EQ(FillQuadRight(), 500);
    // Four quarters take the full bar down through 0.75, 0.5 and 0.25 to exactly 0.
    for (int i = 0; i < 4; ++i) Tap(Panel("Less"));
    world.Step();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0);
    EXPECT_FLOAT_EQ(FillQuadRight(), 0);
    EXPECT_EQ(bar->GetMesh().Channels()[0].uv1, engine::Vector2(500, 40)); // the full bar, also when empty
}

TEST_F(GalleryShapes, TheRegionAnswersPressesInsideItsCurveAndIsShownOnRequest) {
    CustomRegion* region = Region();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->splinePoints.size(), 50u);
    auto* filter = region->Owner()->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_FALSE(filter->SharedMesh()->Triangles().empty());
    // The collider has as many points as the spline, so presses are tested against the curve's
    // outline and not against a box around it.
    EXPECT_EQ(region->Owner()->GetComponent<engine::PolygonCollider2D>()->Points().size(), 50u);
    auto* renderer = region->Owner()->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->Enabled()); // hidden from the start

    // A corner of the curve's bounding box lies outside the curve.
    const engine::Vector3 centre = region->Owner()->GetTransform()->Position();
    // A point in the region's local space, so it follows the region's position, rotation and
    // scale.
    const engine::Vector3 corner = region->Owner()->GetTransform()->TransformPoint({1.25f, -1.1f, 0});
    const engine::Camera* camera = engine::Camera::Main();
    // The region stands in the world and not on the overlay canvas, so its points need the camera
    // to become pointer positions.
    const engine::Vector3 outside = camera->WorldToScreenPoint(corner);
    PressAtScreen({outside.x, outside.y});
    EXPECT_EQ(Said(), "Press a rounded button");
    // Checked before the inside press, so that the single entry counted afterwards can come from
    // that press alone.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Mouse down: ~/Shapes stage/Region"), 0);
    const engine::Vector3 inside = camera->WorldToScreenPoint(centre);
    PressAtScreen({inside.x, inside.y});
    EXPECT_EQ(Said(), "You pressed inside the region");
    // The region answers while its renderer is still disabled, so being pressed does not depend on
    // being drawn.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Mouse down: ~/Shapes stage/Region"), 1);

    Tap(Panel("Show region"));
    world.Step();
    EXPECT_TRUE(renderer->Enabled());
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial()->Name(), "ShapesRegion");
}

TEST_F(GalleryShapes, TheRegionsStageGoesWithThePanel) {
    engine::SceneObject* stage = world.world().FindObject("Shapes stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->ActiveSelf());
    // Opening another panel closes this one, and the stage must follow although it sits under its
    // own root; left active, it could still take presses.
    ShowOnly("Relays");
    world.Step();
    EXPECT_FALSE(stage->ActiveSelf());
}
