// Canvases drawn by the OpenGL backend: text where its layout puts it, UI masks and group alpha.
#include "support/GlScene.h"

#include "engine/text/Text.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Color;
using testing_support::Near;

namespace {

class GLCanvas : public testing_support::GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        if (IsSkipped()) return;
        canvas = w.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    /// An object whose rect covers [x, x + width] by [y, y + height] in screen pixels.
    engine::SceneObject* Box(std::string name, float x, float y, float width, float height, engine::SceneObject* parent = nullptr) {
        auto* o = w.Create(std::move(name), parent ? parent : canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({width, height});
        rt->SetPosition(engine::Vector3(x + width / 2, y + height / 2, 0));
        return o;
    }

    engine::SceneObject* canvas = nullptr;
};

TEST_F(GLCanvas, TextGlyphsLandInsideTheLayoutsQuads) {
    auto* o = Box("label", 8, 8, 48, 40);
    auto* text = o->AddComponent<engine::Text>();
    text->SetText("HI");
    text->SetFontSize(24);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    auto frame = Frame();
    const auto& layout = text->Layout();
    ASSERT_EQ(layout.QuadCount(), 2);
    const auto& m = o->GetTransform()->LocalToWorldMatrix();
    const engine::Vector3 lo = m.MultiplyPoint3x4({layout.boundsMin.x, layout.boundsMin.y, 0});
    const engine::Vector3 hi = m.MultiplyPoint3x4({layout.boundsMax.x, layout.boundsMax.y, 0});

    int minX = kSize, minY = kSize, maxX = -1, maxY = -1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (frame->GetPixel(x, y).r > 0.5f) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no glyph pixels drawn";
    // The lit pixels fill the quads' box, to a pixel of rounding.
    EXPECT_NEAR(minX, lo.x, 1.5);
    EXPECT_NEAR(maxX + 1, hi.x, 1.5);
    EXPECT_NEAR(minY, lo.y, 1.5);
    EXPECT_NEAR(maxY + 1, hi.y, 1.5);
    // Between the two letters stays background.
    const float gapX = (layout.vertices[1].position.x + layout.vertices[4].position.x) / 2;
    const float midY = (layout.boundsMin.y + layout.boundsMax.y) / 2;
    const engine::Vector3 gap = m.MultiplyPoint3x4({gapX, midY, 0});
    EXPECT_TRUE(Near(At(*frame, static_cast<int>(gap.x) - kSize / 2, static_cast<int>(gap.y) - kSize / 2), {0, 0, 255, 255}));
}

TEST_F(GLCanvas, MaskLimitsItsChildrenToItsRect) {
    auto* maskObject = Box("mask", 8, 8, 16, 16);
    maskObject->AddComponent<engine::Image>()->SetColor(Color::Red());
    maskObject->AddComponent<engine::Mask>();
    Box("child", 0, 0, 64, 64, maskObject)->AddComponent<engine::Image>()->SetColor(Color::Green());
    Box("after", 40, 0, 8, 8)->AddComponent<engine::Image>()->SetColor(Color::White());
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 16, 16), {0, 255, 0, 255}));  // the child, inside the mask
    EXPECT_TRUE(Near(Color32Of(*frame, 40, 40), {0, 0, 255, 255}));  // outside: the camera's background
    EXPECT_TRUE(Near(Color32Of(*frame, 4, 4), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 44, 4), {255, 255, 255, 255})); // a sibling after the mask is not cut
    maskObject->GetComponent<engine::Mask>()->SetShowMaskGraphic(false);
    maskObject->GetComponent<engine::Image>()->SetColor(Color::Red());
    auto* child = maskObject->Children()[0]->GetComponent<engine::Image>();
    child->SetColor(Color(0, 1, 0, 0.5f));
    // Hidden mask graphic: the half-transparent child blends with the background, not with red.
    EXPECT_TRUE(Near(Color32Of(*Frame(), 16, 16), {0, 128, 128, 255}));
}

TEST_F(GLCanvas, GroupAlphaFadesTheGraphicsBelowIt) {
    canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Box("white", 4, 4, 8, 8)->AddComponent<engine::Image>();
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 8, 8), {128, 128, 255, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 14, 14), {0, 0, 255, 255}));
}

TEST_F(GLCanvas, CameraModeCanvasDrawsInItsCamerasPassOnly) {
    auto* c = canvas->GetComponent<engine::Canvas>();
    c->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(camera);
    c->SetPlaneDistance(5);
    auto* image = Box("white", 0, 0, 10, 10)->AddComponent<engine::Image>();
    Frame();
    ASSERT_EQ(renderer->LastPassCount(), 2u); // the camera, then the overlay
    EXPECT_EQ(renderer->LastPasses()[0].items, (std::vector<engine::Component*>{image}));
    EXPECT_TRUE(renderer->LastPasses()[1].items.empty());
    c->SetWorldCamera(nullptr); // without a camera it is an overlay
    Frame();
    EXPECT_TRUE(renderer->LastPasses()[0].items.empty());
    EXPECT_EQ(renderer->LastPasses()[1].items, (std::vector<engine::Component*>{image}));
}

TEST_F(GLCanvas, CanvasScalerFactorScalesWhatIsDrawn) {
    canvas->AddComponent<engine::CanvasScaler>()->SetScaleFactor(2); // a canvas unit is two pixels
    w.Step();                                                          // the canvas takes its factor
    Box("white", 4, 4, 8, 8)->AddComponent<engine::Image>();           // centred at pixel (8, 8)
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 14, 14), {255, 255, 255, 255})); // 16 pixels wide at the factor of 2
    EXPECT_TRUE(Near(Color32Of(*frame, 17, 17), {0, 0, 255, 255}));
}

TEST_F(GLCanvas, VectorImagesAreRasterisedOnceAtTheirRectsSize) {
    auto sprite = engine::VectorSprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)");
    ASSERT_TRUE(sprite);
    auto* image = Box("vector", 0, 0, 32, 32)->AddComponent<engine::SvgImage>();
    image->SetSprite(sprite);
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 8, 16), {255, 0, 0, 255}));  // the left half is the red rectangle
    EXPECT_TRUE(Near(Color32Of(*frame, 24, 16), {0, 0, 255, 255})); // the right half is clear
    const auto uploads = renderer->UploadCount();
    Frame();
    EXPECT_EQ(renderer->UploadCount(), uploads); // the same raster, not made again
}

} // namespace
