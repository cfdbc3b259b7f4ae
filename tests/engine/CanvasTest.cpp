/*
 * Checks how a canvas sizes and places its rect from the screen or a camera, how a scaler picks
 * the scale factor, and how canvases and groups combine through their parents. A root canvas keeps
 * its world corners on the screen edges while its rect is measured in canvas units, so rect size
 * times scale factor gives pixels. Screen size and dpi are static and outlive each TestWorld, so
 * tests set them before building their objects.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using testing_support::Near;
using testing_support::SameRect;
using testing_support::TestWorld;

TEST(Canvas, OverlayCoversTheScreenInPixelsAndFollowsResizes) {
    TestWorld w;
    Screen::SetSize(800, 600);
    auto* canvas = w.Create("canvas")->AddComponent<Canvas>();
    RectTransform* rt = canvas->GetRectTransform();
    ASSERT_NE(rt, nullptr);
    // The rect is relative to the centred pivot, hence the negative corner, while the world
    // corners below start at the origin. Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_TRUE(SameRect(rt->GetRect(), Rect(-400, -300, 800, 600)));
    auto corners = rt->GetWorldCorners();
    EXPECT_TRUE(Near(corners[0], {0, 0, 0}));
    EXPECT_TRUE(Near(corners[2], {800, 600, 0}));
    // A child pinned to the bottom-left corner sits at those screen pixels.
    auto* button = w.Create("button", canvas->Owner())->AddComponent<RectTransform>();
    // With both anchors and the pivot at the lower left, the anchored position is the plain offset
    // from the parent's corner.
    button->SetAnchorMin({0, 0});
    button->SetAnchorMax({0, 0});
    button->SetPivot({0, 0});
    button->SetAnchoredPosition({20, 30});
    EXPECT_TRUE(Near(button->Position(), {20, 30, 0}));

    Screen::SetSize(1024, 768);
    // The resize is checked after a frame has run; the scale factor below is read back without
    // one.
    w.Step();
    EXPECT_TRUE(Near(rt->GetWorldCorners()[2], {1024, 768, 0}));
    EXPECT_TRUE(Near(button->Position(), {20, 30, 0}));
    canvas->SetScaleFactor(2);
    // 1024 / 2 by 768 / 2 canvas units still fill the same pixels. The button keeps its anchored
    // position (20, 30), which now comes out as pixel (40, 60).
    EXPECT_TRUE(SameRect(rt->GetRect(), Rect(-256, -192, 512, 384)));
    EXPECT_TRUE(Near(button->Position(), {40, 60, 0}));
}

TEST(CanvasScaler, ScaleFactorTable) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        Mode mode;
        Match match;
        float blend;
        int w, h;
        float dpi, want;
    };
    // The reference is 800 x 600, so a 1600 x 600 screen has a width ratio of 2 and a height ratio
    // of 1. Blend 0 takes the width and 1 the height; 0.5 gives sqrt(2 * 1), a geometric mean and
    // not 1.5. Expand takes the smaller ratio, Shrink the larger. Physical size divides the dpi by
    // 72, with 96 standing in when the dpi is 0: 144 / 72 = 2.
    const Case cases[] = {
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1600, 1200, 0, 2},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1600, 600, 0, 2},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 1600, 600, 0, 1},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 1600, 600, 0, std::sqrt(2.0f)},
        {Mode::ScaleWithScreenSize, Match::Expand, 0, 1600, 600, 0, 1},
        {Mode::ScaleWithScreenSize, Match::Shrink, 0, 1600, 600, 0, 2},
        {Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, 800, 600, 0, 96.0f / 72},
        {Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, 800, 600, 144, 2},
        {Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, 800, 600, 0, 1.5f},
    };
    for (const auto& c : cases) {
        // A fresh world for each row, so no canvas or scaler carries settings over to the next.
        TestWorld w;
        Screen::SetSize(c.w, c.h);
        Screen::SetDpi(c.dpi);
        auto* o = w.Create("canvas");
        auto* canvas = o->AddComponent<Canvas>();
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(c.mode);
        scaler->SetMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.blend);
        scaler->SetReferenceResolution({800, 600});
        // Set for every row, though only ConstantPixelSize may use it; the other rows show that it
        // is ignored there.
        scaler->SetScaleFactor(1.5f);
        w.Step();
        EXPECT_NEAR(canvas->ScaleFactor(), c.want, 1e-4f);
        // Whatever the factor, the canvas still covers the screen.
        const auto corners = canvas->GetRectTransform()->GetWorldCorners();
        EXPECT_TRUE(Near(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h), 0}, 1e-2f));
        // For the sqrt(2) row the rect is about 1131.4 units wide, and 1131.4 * 1.4142 is 1600
        // pixels again.
        EXPECT_NEAR(canvas->GetRectTransform()->GetRect().width * c.want, static_cast<float>(c.w), 1e-2f);
    }
    // The dpi would otherwise stay at the last row's value for whichever test runs next in this
    // process. The checks in the loop are non-fatal, so this line is reached even when a row
    // fails.
    Screen::SetDpi(0);
}

TEST(Canvas, CameraModeFillsTheCameraViewAtThePlaneDistance) {
    for (bool ortho : {true, false}) {
        // Names the projection in failure messages, since both passes share the same checks.
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        TestWorld w;
        Screen::SetSize(800, 600);
        auto* cam = w.Create("cam")->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        // The turn makes sure the canvas follows the camera's rotation as well as its position.
        cam->Owner()->GetTransform()->SetPositionAndRotation({1, 2, -10}, Quaternion::Euler(0, 30, 0));
        auto* canvas = w.Create("canvas")->AddComponent<Canvas>();
        canvas->SetPlaneDistance(10);
        canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        const auto corners = canvas->GetRectTransform()->GetWorldCorners();
        // Screen z is the depth from the camera, so 10 here is the plane distance. Opposite
        // corners landing on opposite screen corners show that the view is filled exactly.
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(corners[0]), {0, 0, 10}, 1e-2f));
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(corners[2]), {800, 600, 10}, 1e-2f));
        // The rect stays in pixels although the plane's world size depends on the projection; the
        // difference goes into the transform's scale.
        EXPECT_TRUE(SameRect(canvas->GetRectTransform()->GetRect(), Rect(-400, -300, 800, 600)));
        // Without a camera it falls back to the overlay.
        canvas->SetWorldCamera(nullptr);
        EXPECT_TRUE(Near(canvas->GetRectTransform()->GetWorldCorners()[2], {800, 600, 0}));
    }
}

TEST(Canvas, FoundAmongParentsWithRootAndSorting) {
    TestWorld w;
    auto* root = w.Create("root")->AddComponent<Canvas>();
    auto* panel = w.Create("panel", root->Owner());
    auto* nested = w.Create("nested", panel)->AddComponent<Canvas>();
    auto* leaf = w.Create("leaf", nested->Owner());
    // The search starts at the object itself and climbs to the nearest enabled canvas. The panel
    // has none, so from there it reaches the root.
    EXPECT_EQ(Canvas::FindCanvas(leaf), nested);
    EXPECT_EQ(Canvas::FindCanvas(panel), root);
    EXPECT_EQ(Canvas::FindCanvas(w.Create("loose")), nullptr);
    EXPECT_TRUE(root->IsRootCanvas());
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    // A nested canvas sorts with its root until it overrides sorting.
    EXPECT_EQ(nested->SortingCanvas(), root);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->SortingCanvas(), nested);
    nested->SetEnabled(false);
    EXPECT_EQ(Canvas::FindCanvas(leaf), root);
    // A nested canvas keeps its own layout; only roots are driven by the screen.
    auto* rt = nested->GetRectTransform();
    // The canvas is enabled again before the step, so a layout driven by the screen would
    // overwrite this size during the frame.
    rt->SetSizeDelta({10, 10});
    nested->SetEnabled(true);
    w.Step();
    EXPECT_EQ(rt->SizeDelta(), Vector2(10, 10));
}

TEST(CanvasGroup, CombinesDownTheHierarchy) {
    TestWorld w;
    auto* top = w.Create("top");
    auto* mid = w.Create("mid", top);
    auto* leaf = w.Create("leaf", mid);
    auto* gTop = top->AddComponent<CanvasGroup>();
    auto* gMid = mid->AddComponent<CanvasGroup>();
    gTop->SetAlpha(0.5f);
    gMid->SetAlpha(0.4f);
    // Alphas multiply on the way up: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(top), 0.5f);
    gTop->SetInteractable(false);
    // One group that is not interactable is enough to switch off everything below it. Blocking
    // raycasts is a separate flag and stays on.
    EXPECT_FALSE(CanvasGroup::GroupInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(leaf));
    // The climb ends at this group, so the top's alpha and its interactable flag no longer reach
    // the leaf.
    gMid->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.4f);
    EXPECT_TRUE(CanvasGroup::GroupInteractable(leaf));
    gMid->SetEnabled(false); // a disabled group counts for nothing, its ignore flag too
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.5f);
    EXPECT_FALSE(CanvasGroup::GroupInteractable(leaf));
    // Alpha is clamped to 1 when set too high.
    gTop->SetAlpha(7);
    EXPECT_FLOAT_EQ(gTop->Alpha(), 1);
}
