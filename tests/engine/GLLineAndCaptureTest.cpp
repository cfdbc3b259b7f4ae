// Lines as bands with caps and corners, and screen capture of a drawn frame.
#include "support/GlScene.h"

#include "engine/gl/Polyline.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Vector3;
using testing_support::Near;

namespace {

class GLLine : public testing_support::GlScene {
protected:
    engine::LineRenderer* Line(std::vector<Vector3> points, float width) {
        auto* r = w.Create("line")->AddComponent<engine::LineRenderer>();
        r->SetPositions(points);
        r->SetWidth(width);
        return r;
    }
};

TEST_F(GLLine, CapsRoundTheEndsAndCornersFillTheBend) {
    // An L: right along y = -10, then up along x = 10.
    auto* line = Line({{-20, -10, 0}, {10, -10, 0}, {10, 20, 0}}, 8);
    line->SetStartColor(Color::Red());
    line->SetEndColor(Color::Red());
    auto square = Frame();
    EXPECT_TRUE(Near(At(*square, 0, -10), {255, 0, 0, 255}));  // on the band
    EXPECT_TRUE(Near(At(*square, 10, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*square, -22, -10), {0, 0, 255, 255})); // past the square-cut start
    EXPECT_TRUE(Near(At(*square, 11, -12), {255, 0, 0, 255}));  // the outer corner is filled (bevel)
    EXPECT_TRUE(Near(At(*square, 12, -13), {0, 0, 255, 255}));  // beyond the bevel
    line->SetNumCapVertices(6);
    line->SetNumCornerVertices(6);
    auto round = Frame();
    EXPECT_TRUE(Near(At(*round, -22, -10), {255, 0, 0, 255})); // the round cap reaches past the end
    EXPECT_TRUE(Near(At(*round, -24, -14), {0, 0, 255, 255}));  // but not to the square corner
    EXPECT_TRUE(Near(At(*round, 12, -13), {255, 0, 0, 255}));  // the round corner reaches past the bevel
}

TEST_F(GLLine, ColoursRunFromStartToEnd) {
    auto* line = Line({{-30, 0, 0}, {30, 0, 0}}, 6);
    line->SetStartColor(Color::Red());
    line->SetEndColor(Color::Green());
    auto frame = Frame();
    EXPECT_GT(At(*frame, -28, 0).r, 230);
    EXPECT_GT(At(*frame, 28, 0).g, 230);
    EXPECT_TRUE(Near(At(*frame, 0, 0), {128, 128, 0, 255}, 6));
}

TEST(GLPolyline, RepeatedPointsAndLoopsMakeNoDegenerateBand) {
    engine::gl::PolylineStyle style{[](float) { return 2.0f; }, [](float) { return Color::White(); }};
    std::vector<engine::gl::PolylineVertex> v;
    std::vector<std::uint32_t> idx;
    const std::vector<Vector3> one{{1, 1, 0}, {1, 1, 0}};
    engine::gl::TessellatePolyline(one, style, v, idx);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(idx.empty());
    style.loop = true;
    const std::vector<Vector3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    engine::gl::TessellatePolyline(square, style, v, idx);
    // Four sides of two triangles and four bevels of one.
    EXPECT_EQ(idx.size(), (4 * 2 + 4) * 3u);
    for (std::uint32_t i : idx) EXPECT_LT(i, v.size());
}

TEST_F(GLLine, ScreenCaptureAfterTheFrameToTextureAndFiles) {
    auto* r = AddSprite("red", {0, 0}, 16, Color::Red());
    (void)r;
    std::shared_ptr<engine::Texture2D> got;
    engine::gl::ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<engine::Texture2D> t) { got = std::move(t); });
    const auto png = w.TempFolder() / "ScreenShot.png", jpg = w.TempFolder() / "screenshot.JPG";
    engine::gl::ScreenCapture::CaptureScreenshot(png.string());
    engine::gl::ScreenCapture::CaptureScreenshot(jpg.string());
    EXPECT_FALSE(got); // nothing until a frame is drawn
    Frame();
    engine::gl::ScreenCapture::Fulfil(renderer.get(), kSize, kSize);
    EXPECT_FALSE(engine::gl::ScreenCapture::HasPending());
    ASSERT_TRUE(got);
    EXPECT_TRUE(Near(At(*got, 0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*got, 20, 20), {0, 0, 255, 255}));
    for (const auto& path : {png, jpg}) {
        auto bytes = engine::Files::ReadBytes(path);
        ASSERT_TRUE(bytes) << path;
        auto decoded = engine::Texture2D::Decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width(), kSize);
        EXPECT_TRUE(Near(At(*decoded, 0, 0), {255, 0, 0, 255}, 12)) << path;
    }
    EXPECT_EQ(engine::SniffImage(*engine::Files::ReadBytes(jpg)), engine::ImageFileKind::Jpg);

    // Without a drawing backend: no pixels, so no texture and no file, and a warning.
    got = std::make_shared<engine::Texture2D>(1, 1);
    engine::gl::ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<engine::Texture2D> t) { got = std::move(t); });
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    EXPECT_FALSE(got);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "no screen to capture"), 1);
}

} // namespace
