// The admin screenshot: three frames from the request to the picture, drawn through offscreen OpenGL, and
// the in-progress mark when nothing is drawn.
#include "shell/admin/AdminScreenshot.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Offscreen.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/image/Texture2D.h"
#include "engine/storage/Files.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Image.h"

#include "support/GlProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

using ZestLib::AdminScreenshot;

namespace {

// Runs AdminScreenshot against a small scene, one frame at a time. Shot wires an overlay, a hidden
// window and the RawImage inside it into the component and counts its event; DrawnShot adds an
// offscreen framebuffer and a camera so that a capture has real pixels. A request is answered only
// when ScreenCapture::Fulfil runs, so the tests step the world first and fulfil afterwards. The
// file path and the Ready mark are static, which is why both tests delete the file before they
// start.
struct Shot : ::testing::Test {
    testing_support::TestWorld world;
    engine::SceneObject* overlay = world.Create("Admin overlay");
    engine::SceneObject* window = world.Create("Screenshot window");
    engine::RawImage* image = nullptr;
    AdminScreenshot* shot = nullptr;
    int taken = 0;

    void SetUp() override {
        window->AddComponent<engine::RectTransform>();
        image = world.Create("Picture", window)->AddComponent<engine::RawImage>();
        window->SetActive(false);
        shot = world.Create("Shot")->AddComponent<AdminScreenshot>();
        shot->AdminNode.Reset(overlay);
        shot->Image.Reset(image);
        shot->ImageDisplayWindow.Reset(window);
        shot->screenshotTaken.AddListener([this] { ++taken; });
    }
};

struct DrawnShot : Shot {
    static constexpr int kSize = 32;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::gl::Framebuffer> target;

    void SetUp() override {
        // The final 0 keeps a value already set in the environment. It has to come before the
        // context is made, because Mesa's software rasterizer reads the variable when it starts.
        setenv("LP_NUM_THREADS", "0", 0);
        testing_support::MarkGlProcess();
        std::string why;
        // Skipping returns from SetUp before the base SetUp has run, so shot and image stay null.
        // The test body is then not run, but TearDown still is, and resetting the two empty
        // pointers does nothing.
        if (!engine::gl::OffscreenContext::Shared(&why)) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        ASSERT_TRUE(renderer->Ok());
        target = std::make_unique<engine::gl::Framebuffer>(kSize, kSize);
        ASSERT_TRUE(target->Complete());
        engine::Screen::SetSize(kSize, kSize);
        Shot::SetUp();
        auto* eye = world.Create("Main Camera");
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // The alpha of 0.25 is there to be overridden: the test expects 255 in the picture, so a
        // capture that copied the framebuffer's alpha would fail.
        camera->SetBackgroundColor(engine::Color(0, 0.5f, 0, 0.25f));
    }
    void TearDown() override {
        // Both GL objects go here, in the reverse order of their making, while the world in the
        // base fixture still exists.
        target.reset();
        renderer.reset();
    }
    /// One frame as the app runs it: the world's step, the drawing, then the captures.
    void Frame() {
        // The step comes first because it moves frameMarker on and makes the request; the drawing
        // then supplies the pixels, and Fulfil answers within the same frame.
        world.Step();
        renderer->Render(world.world(), kSize, kSize, target->Id());
        engine::gl::ScreenCapture::Fulfil(renderer.get(), kSize, kSize);
    }
};

} // namespace

TEST_F(DrawnShot, TheMarkersOverThreeFramesEndWithTheOpaquePictureShownAndWritten) {
    // A file left by an earlier run would otherwise satisfy the read further down.
    engine::Files::Delete(AdminScreenshot::Path());
    shot->CaptureScreenshot();
    EXPECT_EQ(shot->frameMarker, 1);
    EXPECT_FALSE(AdminScreenshot::Ready());
    shot->CaptureScreenshot(); // one capture at a time
    Frame();
    EXPECT_EQ(shot->frameMarker, 2);
    EXPECT_FALSE(overlay->ActiveSelf()) << "the overlay is hidden a frame before the capture";
    EXPECT_FALSE(window->ActiveSelf());
    Frame();
    EXPECT_EQ(shot->frameMarker, 3);
    EXPECT_TRUE(AdminScreenshot::Ready()) << "the mark clears once the file is written";
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_FALSE(overlay->ActiveSelf()) << "the overlay stays hidden until Close";
    EXPECT_EQ(taken, 1);
    ASSERT_TRUE(shot->Texture());
    EXPECT_EQ(image->Texture(), shot->Texture());
    EXPECT_EQ(engine::Color32(shot->Texture()->GetPixel(3, 3)).a, 255);

    const auto bytes = engine::Files::ReadBytes(AdminScreenshot::Path());
    ASSERT_TRUE(bytes);
    const auto decoded = engine::Texture2D::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), kSize);
    const engine::Color32 pixel(decoded->GetPixel(5, 5));
    EXPECT_EQ(pixel.a, 255);
    EXPECT_NEAR(pixel.g, 128, 3);

    // An extra frame after the picture would raise taken to 2 if the request were still pending.
    Frame();
    EXPECT_EQ(taken, 1) << "one request, one picture";
    shot->Close();
    EXPECT_EQ(shot->frameMarker, -1);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FALSE(window->ActiveSelf());
    // Close lets go of the texture in the component and in the RawImage, so neither goes on
    // holding the picture.
    EXPECT_FALSE(shot->Texture());
    EXPECT_FALSE(image->Texture());
}

TEST_F(Shot, WithNothingDrawnTheMarkClearsAndNoWindowOpens) {
    engine::Files::Delete(AdminScreenshot::Path());
    shot->CaptureScreenshot();
    for (int i = 0; i < 3; ++i) {
        world.Step();
        // A null renderer with a zero size still answers the waiting request, only without a
        // picture. Three rounds cover the frames that the marker needs.
        engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    }
    EXPECT_TRUE(AdminScreenshot::Ready());
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_TRUE(overlay->ActiveSelf()) << "the overlay comes back";
    EXPECT_EQ(shot->frameMarker, -1);
    EXPECT_EQ(taken, 0);
    EXPECT_FALSE(engine::Files::Exists(AdminScreenshot::Path()));

    // The static call raises the mark without touching any component, so frameMarker is still -1
    // while Ready is false. The component's own request must then be turned away by the shared
    // mark, not by its marker.
    AdminScreenshot::CaptureScreenshotImmediate();
    EXPECT_FALSE(AdminScreenshot::Ready());
    shot->CaptureScreenshot();
    EXPECT_EQ(shot->frameMarker, -1) << "no second capture while one is in progress";
    // No step is needed before this, since the immediate request is already waiting.
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    EXPECT_TRUE(AdminScreenshot::Ready());
}
