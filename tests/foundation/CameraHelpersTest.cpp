/*
 * Checks how screen points are clamped to a camera's viewport less a border. Each test sets the
 * screen to 1000 by 500 first, because the expected pixels depend on it. The helpers answer in
 * world space, so most results go back through WorldToScreenPoint and are compared within a
 * hundredth of a pixel. The last test moves a transform instead of converting a point, and hands
 * over no camera.
 */
#include "foundation/extensions/CameraExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "support/TestWorld.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::Camera;
using engine::Rect;
using engine::Vector3;
using ZestLib::CameraExtensions;
using ZestLib::ScreenBorder;
using testing_support::TestWorld;

namespace {

Camera* MakeCamera(TestWorld& w, Rect viewport) {
    auto* o = w.Create("camera");
    o->SetTag(Camera::kMainTag);
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    cam->SetViewportRect(viewport);
    o->GetTransform()->SetPosition({0, 0, -10});
    return cam;
}

} // namespace

TEST(SafeScreenToWorldPoint, ClampsIntoTheViewportLessTheBorder) {
    TestWorld w;
    engine::Screen::SetSize(1000, 500);
    struct Case {
        Rect viewport;
        // Borders are fractions of the viewport, not of the screen: two horizontal ones, then
        // bottom, then top. For the right half, 0.1 of its 500 pixel width is 50, so x stays
        // between 550 and 950. A viewport at y 0.5 is the upper half, since y grows upwards.
        ScreenBorder border;
        float screenX, screenY;
        float clampedX, clampedY; // expected, in screen pixels
    };
    const Case cases[] = {
        // Full screen: x kept in [100, 900].
        {{0, 0, 1, 1}, {0.1f, 0.1f, 0, 0}, 50, 250, 100, 250},
        {{0, 0, 1, 1}, {0.1f, 0.1f, 0, 0}, 950, 250, 900, 250},
        {{0, 0, 1, 1}, {0.1f, 0.1f, 0, 0}, 500, 250, 500, 250},
        {{0, 0, 1, 1}, {0, 0, 0.2f, 0.2f}, 500, 20, 500, 100},
        // The right half of the screen: x kept in [550, 950], y in [0, 450] with a top border.
        {{0.5f, 0, 0.5f, 1}, {0.1f, 0.1f, 0, 0.1f}, 520, 480, 550, 450},
        {{0.5f, 0, 0.5f, 1}, {0.1f, 0.1f, 0, 0.1f}, 990, 10, 950, 10},
        {{0.5f, 0, 0.5f, 1}, {0.1f, 0.1f, 0, 0.1f}, 700, 200, 700, 200},
        // The upper-left quarter: y kept in [275, 475].
        {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 0.1f, 0.1f}, 100, 260, 100, 275},
        {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 0.1f, 0.1f}, 100, 499, 100, 475},
    };
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(w, c.viewport);
        const Vector3 world = CameraExtensions::SafeScreenToWorldPoint(*cam, {c.screenX, c.screenY, 0}, c.border);
        const Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.clampedX, 1e-2) << c.screenX << "," << c.screenY;
        EXPECT_NEAR(back.y, c.clampedY, 1e-2) << c.screenX << "," << c.screenY;
        // Each pass makes another camera with the main tag, so the old one goes at once and only
        // one exists at a time.
        w->DestroyImmediate(cam->Owner());
    }
}

TEST(SafeScreenToWorldPoint, OverlappingBordersLogAndGiveTheUnclampedWorldPoint) {
    TestWorld w;
    engine::Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera(w, {0, 0, 1, 1});
    // The borders add up to 1.2 of the width: the lower limit would be 600 and the upper 400, so
    // no x satisfies both.
    const Vector3 world = CameraExtensions::SafeScreenToWorldPoint(*cam, {990, 10, 0}, ScreenBorder{0.6f, 0.6f, 0, 0});
    EXPECT_EQ(world, cam->ScreenToWorldPoint({990, 10, 0}));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "Screen borders overlapped."), 1);

    // This overload takes a world z in place of a border. With no border the limit is the screen
    // edge, so x 2000 comes back as 1000.
    const Vector3 withZ = CameraExtensions::SafeScreenToWorldPoint(*cam, {2000, 10, 0}, 7.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint(withZ).x, 1000, 1e-2);
    EXPECT_EQ(withZ.z, 7.0f);
}

TEST(SafeScreenToWorldPoint, KeepOnScreenMovesANodeInsideTheBorderKeepingZ) {
    TestWorld w;
    engine::Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera(w, {0, 0, 1, 1});
    auto* t = w.Create("ball")->GetTransform();
    t->SetPosition({100, 0, 3}); // far off to the right
    // A tenth of 1000 pixels is kept free on the right, which puts the ball at 900. Its z of 3
    // must survive although the camera stands at -10.
    ZestLib::TransformExtensions::KeepOnScreen(t, ScreenBorder{0.1f, 0.1f, 0, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint(t->Position()).x, 900, 1e-2);
    EXPECT_EQ(t->Position().z, 3.0f);
}
