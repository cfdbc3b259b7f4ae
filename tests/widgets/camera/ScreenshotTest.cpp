// The screenshot: the band a canvas takes of the screen, drawn pixels read back through OpenGL, and the
// canvas shown again however the capture ends.
#include "widgets/camera/Screenshot.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Offscreen.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"

#include "support/GlProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::TestWorld;
using ZestLib::Screenshot;

TEST(Screenshot, TheBandIsCentredAndStaysInsideTheScreen) {
    struct Case {
        float w, h;
        engine::RectInt band;
    };
    // The band is centred by halving what is left of the screen: (1920 - 1440) / 2 = 240.
    // Fractions are cut off and not rounded, so 800.7 becomes 800 rows starting at (1080 - 800) /
    // 2 = 140. A size beyond the screen is cut to it, which keeps the origin from going negative.
    for (const Case& c : {Case{1440, 1080, {240, 0, 1440, 1080}}, Case{1920, 1080, {0, 0, 1920, 1080}},
                          Case{1920, 800.7f, {0, 140, 1920, 800}}, Case{2400, 1300, {0, 0, 1920, 1080}},
                          Case{1440.9f, 1500, {240, 0, 1440, 1080}}, Case{0, 0, {960, 0, 0, 0}}}) {
        const engine::RectInt band = Screenshot::Band({c.w, c.h}, 1920, 1080);
        EXPECT_EQ(band, c.band) << c.w << " x " << c.h << " gave " << band.x << ", " << band.y << ", " << band.width << ", "
                                << band.height;
    }
}

namespace {
// The canvas lives on a different object from the screenshot component, so a test can destroy the
// latter and still examine the canvas. The counter records how often a finished capture was
// announced.
struct Shot : ::testing::Test {
    TestWorld world;
    engine::Canvas* canvas = nullptr;
    Screenshot* shot = nullptr;
    int captured = 0;

    void SetUp() override {
        engine::SceneObject* ui = world.Create("UI");
        ui->AddComponent<engine::RectTransform>();
        canvas = ui->AddComponent<engine::Canvas>();
        shot = world.Create("Shot")->AddComponent<Screenshot>();
        shot->canvas.Reset(canvas);
        shot->onScreenShotCaptured.AddListener([this] { ++captured; });
    }
};
} // namespace

// Hiding the canvas is a side effect that must be undone on every way out. The test ends captures
// by giving no pixels, by disabling the component and by destroying its object.
TEST_F(Shot, TheCanvasIsShownAgainWhenNothingIsDrawnOrTheCaptureIsCutShort) {
    shot->Capture();
    EXPECT_FALSE(canvas->Enabled()) << "the UI is left out";
    world.Step();
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0); // headless: no pixels
    EXPECT_TRUE(canvas->Enabled());
    // A capture without pixels restores the canvas but announces nothing, so listeners are not
    // handed an empty result.
    EXPECT_EQ(captured, 0);

    shot->Capture();
    // Disabling restores the canvas at once, without waiting for the end of the frame, since the
    // pending capture will no longer do it.
    shot->SetEnabled(false);
    EXPECT_TRUE(canvas->Enabled());
    shot->SetEnabled(true);
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    EXPECT_EQ(captured, 0) << "a capture asked for before the component was disabled is dropped";

    // With the UI included there is nothing to hide, so the canvas stays enabled from the start.
    shot->includeUI = true;
    shot->Capture();
    EXPECT_TRUE(canvas->Enabled());
    world->Destroy(shot->Owner());
    world.Step();
    // The request was made by an object that is gone by now, so fulfilling it must not reach back
    // into the destroyed component.
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    EXPECT_TRUE(canvas->Enabled());
}

namespace {
// A green picture 1440 pixels wide in the middle of a blue 1920 x 1080 screen, and a UI camera whose
// viewport is the same 1440 pixels.
struct DrawnShot : Shot {
    static constexpr int kWidth = 1920, kHeight = 1080;
    engine::gl::OffscreenContext* context = nullptr;
    // The renderer and the framebuffer are owned here and, being members of the derived fixture,
    // are destroyed before the world in the base. The context comes from a shared accessor and is
    // held as a plain pointer.
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::gl::Framebuffer> target;
    engine::Camera* uiCamera = nullptr;

    // The context has to exist before the renderer and the framebuffer, which need OpenGL, and the
    // screen size is set before the base fixture creates the canvas that is measured against it.
    void SetUp() override {
        // Must come before the context is created, as Mesa's software rasteriser reads the
        // variable when it starts; 0 keeps it from using worker threads. The last argument leaves
        // a value already set in the environment alone.
        setenv("LP_NUM_THREADS", "0", 0);
        testing_support::MarkGlProcess();
        std::string why;
        context = engine::gl::OffscreenContext::Shared(&why);
        // The skip returns from here and the test body is not run, so nothing later has to deal
        // with a null context.
        if (!context) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        ASSERT_TRUE(renderer->Ok());
        target = std::make_unique<engine::gl::Framebuffer>(kWidth, kHeight);
        ASSERT_TRUE(target->Complete());
        engine::Screen::SetSize(kWidth, kHeight);
        Shot::SetUp();

        engine::SceneObject* eye = world.Create("Main Camera");
        eye->SetTag(engine::Camera::kMainTag);
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 540 makes one world unit equal to
        // one pixel and lets the picture be sized in pixels.
        camera->SetOrthographicSize(kHeight / 2.0f);
        camera->SetBackgroundColor(engine::Color::Blue());

        engine::SceneObject* uiEye = world.Create("UI Camera");
        uiCamera = uiEye->AddComponent<engine::Camera>();
        uiCamera->SetDepth(-1);
        // This camera draws nothing and serves only to give the canvas its size: the viewport
        // below starts at 0.125 * 1920 = 240 and is 0.75 * 1920 = 1440 pixels wide.
        uiCamera->SetCullingMask(0);
        uiCamera->SetViewportRect({0.125f, 0, 0.75f, 1});
        canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);

        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        texture->Fill(engine::Color::Green());
        texture->Apply();
        engine::SceneObject* picture = world.Create("Picture");
        picture->GetTransform()->SetLocalScale({1440, kHeight, 1});
        // Four texels at 4 pixels per unit make a sprite one unit square, so the object's scale is
        // its size. The pivot in the middle centres it, and it covers x 240 to 1680.
        picture->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4));
    }

    // The order is essential: the request comes first, the world runs a frame, the scene is drawn
    // into the framebuffer, and only then is the request fulfilled from the drawn pixels.
    std::shared_ptr<engine::Texture2D> Take() {
        shot->Capture();
        world.Step();
        renderer->Render(world.world(), kWidth, kHeight, target->Id());
        engine::gl::ScreenCapture::Fulfil(renderer.get(), kWidth, kHeight);
        return shot->Texture();
    }

    // The thresholds allow for small colour deviations. Red is not tested because the scene
    // contains only green and blue.
    static bool Green(const engine::Texture2D& t, int x, int y) {
        const engine::Color c = t.GetPixel(x, y);
        return c.g > 0.9f && c.b < 0.1f;
    }
};
} // namespace

TEST_F(DrawnShot, ACanvasNarrowerThanTheScreenReadsTheBandInTheMiddle) {
    std::shared_ptr<engine::Texture2D> received;
    shot->onScreenShotCaptured.AddListener([&](const std::shared_ptr<engine::Texture2D>& t) { received = t; });
    auto texture = Take();
    ASSERT_NE(texture, nullptr);
    // The listener gets the very texture that the component keeps, not a copy of it.
    EXPECT_EQ(received, texture);
    EXPECT_EQ(texture->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(texture->Width(), 1440);
    EXPECT_EQ(texture->Height(), 1080);
    // x 240 to 1680 of the screen: green from edge to edge.
    EXPECT_TRUE(Green(*texture, 0, 540));
    // Column 1439 is the last one. A band that started even one pixel too far to either side would
    // show blue at one of the two edges.
    EXPECT_TRUE(Green(*texture, 1439, 540));
    EXPECT_TRUE(canvas->Enabled());
    shot->Dispose();
    EXPECT_EQ(shot->Texture(), nullptr);
    EXPECT_NE(received, nullptr) << "a texture handed out belongs to its receiver";
}

TEST_F(DrawnShot, WithoutACanvasOrWithOneWiderThanTheScreenTheWholeScreenIsRead) {
    shot->canvas.Reset();
    auto whole = Take();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), kWidth);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Screenshot has no canvas"), 1);
    // Column 100 lies left of the picture's edge at 240 and column 300 lies right of it, which
    // shows that texture columns equal screen columns when the whole screen is read.
    EXPECT_FALSE(Green(*whole, 100, 540));
    EXPECT_TRUE(Green(*whole, 300, 540));

    shot->canvas.Reset(canvas);
    uiCamera->SetViewportRect({0, 0, 1, 1});
    // The UI camera now covers its full target of 2400 by 1300, so the canvas exceeds the screen
    // in both directions and the band has to be cut to 1920 by 1080.
    uiCamera->SetTargetSize(2400, 1300);
    auto wide = Take();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Width(), kWidth);
    EXPECT_EQ(wide->Height(), kHeight);
}
