// A rounded rectangle drawn offscreen through its material's shader: pixels of the clear corner, the
// border, the fill and the shadow's falloff.
#include "widgets/shapes/RoundedRect.h"

#include "support/GlScene.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using testing_support::Near;

namespace {

class RoundedRectGL : public testing_support::GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        if (IsSkipped()) return;
        canvas = OverlayCanvas();
    }

    RoundedRect* Square(float x, float y, float size) {
        auto* rect = ScreenSquare(canvas, x, y, size)->AddComponent<RoundedRect>();
        rect->fillColor = Color::Green();
        rect->borderColor = Color::Red();
        return rect;
    }

    engine::SceneObject* canvas = nullptr;
};

TEST_F(RoundedRectGL, CornersStayClearInsideTheBorderTheFillShows) {
    RoundedRect* rect = Square(12, 12, 40);
    ASSERT_NE(rect->GetMaterial(), nullptr);
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 12, 12), {0, 0, 255, 255}));   // the cut-off corner shows the background
    EXPECT_TRUE(Near(Color32Of(*frame, 51, 51), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 13, 32), {255, 0, 0, 255}));   // the border band along the left edge
    EXPECT_TRUE(Near(Color32Of(*frame, 32, 50), {255, 0, 0, 255}));   // and along the top
    EXPECT_TRUE(Near(Color32Of(*frame, 32, 32), {0, 255, 0, 255}));   // the fill
    EXPECT_TRUE(Near(Color32Of(*frame, 18, 32), {0, 255, 0, 255}));   // just inside the border
    EXPECT_TRUE(Near(Color32Of(*frame, 15, 15), {255, 0, 0, 255}, 40)); // the border follows the arc

    rect->enableBorder = false;
    rect->SetVerticesDirty();
    frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 13, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 12, 12), {0, 0, 255, 255}));
}

TEST_F(RoundedRectGL, TheShadowFadesOutwardsPastTheEdge) {
    RoundedRect* rect = Square(12, 22, 30);
    rect->enableBorder = false;
    rect->enableShadow = true;
    rect->shadowColor = Color::Black();
    rect->shadowOffset = {0, 0};
    rect->shadowBlur = 10;
    auto frame = Frame();
    // The rect's right edge is at x = 42; the shadow's quad reaches to 47, fading to nothing there.
    const int y = 37;
    int previous = -1;
    for (int x = 42; x <= 47; ++x) {
        const int blue = Color32Of(*frame, x, y).b;
        EXPECT_GT(blue, previous) << x;
        previous = blue;
    }
    EXPECT_NEAR(Color32Of(*frame, 42, y).b, 128, 40); // half at the edge
    EXPECT_GT(Color32Of(*frame, 46, y).b, 220);
    EXPECT_TRUE(Near(Color32Of(*frame, 50, y), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 27, y), {0, 255, 0, 255})); // the fill over its shadow
}

} // namespace
