/*
 * Checks how a camera picks its pixels and converts between world, viewport and screen space, and
 * which camera counts as the main one. The conversion tests set a screen size, place a camera and
 * compare results with numbers worked out by hand, or send a point there and back and expect it
 * unchanged. The screen size is static state shared by the whole process, so each test that
 * depends on it sets it first.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include "support/MathAsserts.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Near;
using testing_support::SameRect;
using testing_support::TestWorld;

namespace {

// The tag is set before the component is added, so the camera already carries it when it first
// becomes enabled. With the default tag it is no candidate for Camera::Main().
Camera* MakeCamera(TestWorld& w, const char* name, const char* tag = "Untagged") {
    auto* o = w.Create(name);
    o->SetTag(tag);
    return o->AddComponent<Camera>();
}

} // namespace

TEST(CameraMain, FirstEnabledTaggedCameraAndItsCacheFollowsChanges) {
    TestWorld w;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* a = MakeCamera(w, "a");
    EXPECT_EQ(Camera::Main(), nullptr); // not tagged
    a->Owner()->SetTag(Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), a);
    auto* b = MakeCamera(w, "b", Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), b); // now enabled after b
    b->Owner()->SetActive(false);
    EXPECT_EQ(Camera::Main(), a);
    a->Owner()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    b->Owner()->SetActive(true);
    EXPECT_EQ(Camera::Main(), b);
    // The cached main camera has to be dropped together with its object, or Main() would hand out
    // a dangling pointer.
    w->DestroyImmediate(b->Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
    {
        TestWorld other; // a camera of another world is not this world's main one
        MakeCamera(other, "c", Camera::kMainTag);
    }
    // The inner world has been destroyed by now, so null also shows that its camera left nothing
    // behind in the cache.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, PixelRectFollowsTheScreenAndClipsTheViewport) {
    TestWorld w;
    Screen::SetSize(800, 600);
    auto* cam = MakeCamera(w, "cam");
    EXPECT_TRUE(SameRect(cam->PixelRect(), Rect(0, 0, 800, 600)));
    EXPECT_FLOAT_EQ(cam->Aspect(), 800.0f / 600);
    // Viewport rects are fractions of the target: 0.5 * 800 = 400 and 0.25 * 600 = 150 give the
    // corner, and half of each side gives 400 x 300.
    cam->SetViewportRect(Rect(0.5f, 0.25f, 0.5f, 0.5f));
    EXPECT_TRUE(SameRect(cam->PixelRect(), Rect(400, 150, 400, 300)));
    // This spans x -0.5 to 0.5 and y 0.5 to 1.5. Clipping to 0..1 leaves a half by a half,
    // starting at y 300.
    cam->SetViewportRect(Rect(-0.5f, 0.5f, 1, 1));
    EXPECT_TRUE(SameRect(cam->PixelRect(), Rect(0, 300, 400, 300)));
    // A target size replaces the screen size, and the clipped viewport from above still applies:
    // 128 x 64 pixels from y 64.
    cam->SetTargetSize(256, 128);
    EXPECT_TRUE(SameRect(cam->PixelRect(), Rect(0, 64, 128, 64)));
}

TEST(Camera, OrthographicConversionsIncludingAnOffCentreViewport) {
    TestWorld w;
    Screen::SetSize(800, 600);
    auto* cam = MakeCamera(w, "cam");
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    // Screen z is the distance along the view from z -10, so world z 0, 2 and -20 give depths 10,
    // 12 and -10.
    cam->Owner()->GetTransform()->SetPosition({0, 0, -10});
    struct Case {
        Rect viewport;
        Vector3 world, screen;
    };
    // The orthographic size is half the view height; the half width follows from the aspect, 5 * 4
    // / 3 = 6.67.
    const float halfW = 5 * 800.0f / 600;
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 0}, {400, 300, 10}},
        {{0, 0, 1, 1}, {halfW, 5, 2}, {800, 600, 12}},
        {{0, 0, 1, 1}, {-halfW, -5, -20}, {0, 0, -10}},
        // Half the screen each way: the same view squeezed into 400 x 300 pixels from (400, 150).
        {{0.5f, 0.25f, 0.5f, 0.5f}, {0, 0, 0}, {600, 300, 10}},
        {{0.5f, 0.25f, 0.5f, 0.5f}, {-halfW, 5, 0}, {400, 450, 10}},
    };
    for (const auto& c : cases) {
        cam->SetViewportRect(c.viewport);
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f));
        EXPECT_TRUE(Near(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f));
        const Ray ray = cam->ScreenPointToRay(c.screen);
        EXPECT_TRUE(Near(ray.direction, {0, 0, 1}));
        // The ray starts on the near plane, not at the camera, so the near distance is taken off
        // the depth. For depth -10 the parameter is negative and the point lies behind the ray's
        // origin.
        EXPECT_TRUE(Near(ray.GetPoint(c.screen.z - cam->NearClipPlane()), c.world, 1e-3f));
    }
}

TEST(Camera, PerspectiveRoundTripsThroughATurnedCamera) {
    TestWorld w;
    Screen::SetSize(1000, 500);
    auto* cam = MakeCamera(w, "cam");
    cam->SetFieldOfView(90);
    auto* t = cam->Owner()->GetTransform();
    // Facing +X: the camera's right is -Z in the world.
    t->SetPosition({1, 2, 3});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    // A point 4 ahead and 4 up lies on the top edge at the centre (tan 45 = 1).
    EXPECT_TRUE(Near(cam->WorldToViewportPoint({5, 6, 3}), {0.5f, 1, 4}));
    // 4 ahead and 8 to the right: the right edge, since the half width is aspect 2 times the half height.
    EXPECT_TRUE(Near(cam->WorldToViewportPoint({5, 2, -5}), {1, 0.5f, 4}));
    // The second viewport covers pixels 100 to 400 by 300 to 500, so all three screen points lie
    // outside it. The conversions must extrapolate there instead of clamping.
    for (Rect vp : {Rect(0, 0, 1, 1), Rect(0.1f, 0.6f, 0.3f, 0.4f)}) {
        cam->SetViewportRect(vp);
        for (Vector3 s : {Vector3(500, 250, 1), Vector3(12, 480, 7.5f), Vector3(990, 3, 300)}) {
            const Vector3 world = cam->ScreenToWorldPoint(s);
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), s, 2e-3f));
            const Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(Vector3::Angle(ray.direction, world - ray.origin), 0, 0.05f);
            // Projecting the offset on the forward axis gives the depth of the ray's origin, which
            // must be the near plane even for slanted rays.
            EXPECT_NEAR(Vector3::Dot(ray.origin - t->Position(), t->Forward()), cam->NearClipPlane(), 1e-4f);
        }
    }
}

TEST(Camera, MatricesAgreeWithTheViewportMapping) {
    TestWorld w;
    Screen::SetSize(640, 480);
    for (bool ortho : {false, true}) {
        auto* cam = MakeCamera(w, ortho ? "ortho" : "persp");
        cam->SetOrthographic(ortho);
        cam->Owner()->GetTransform()->SetPositionAndRotation({3, -1, 2}, Quaternion::Euler(20, -35, 10));
        // The rightmost matrix acts first: world to camera, then projection.
        const Matrix4x4 m = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        for (Vector3 v : {Vector3(0.5f, 0.5f, 5), Vector3(0.1f, 0.9f, 20), Vector3(0.8f, 0.3f, 2)}) {
            const Vector3 ndc = m.MultiplyPoint(cam->ViewportToWorldPoint(v));
            // Normalized device coordinates run from -1 to 1 and viewport ones from 0 to 1, so 0.6
            // maps to 0.8. Depth is not compared because viewport z is a distance, not a
            // normalized value.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
        }
    }
}
