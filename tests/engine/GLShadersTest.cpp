// Materials that name a shader: the registry's program reads the UI vertex channels, an unknown name
// draws with the default look and is logged once.
#include "support/GlScene.h"

#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using engine::Color;
using testing_support::Near;

namespace {

class GLShaders : public testing_support::GlScene {
protected:
    engine::Image* Box(float x, float y, float size, const std::string& shader) {
        auto* image = ScreenSquare(canvas, x, y, size)->AddComponent<engine::Image>();
        image->SetColor(Color::Red());
        image->SetMaterial(std::make_shared<engine::Material>(shader));
        return image;
    }
    engine::SceneObject* canvas = nullptr;
    void SetUp() override {
        GlScene::SetUp();
        if (IsSkipped()) return;
        canvas = OverlayCanvas();
    }
};

TEST_F(GLShaders, UnknownShadersDrawAsTheDefaultAndAreLoggedOnce) {
    Box(8, 8, 16, "Custom/Nowhere");
    Box(40, 8, 16, "Custom/Nowhere");
    Box(8, 40, 16, "UI/Default");
    auto frame = Frame();
    Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 16, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 48, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 16, 48), {255, 0, 0, 255}));
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "Custom/Nowhere"), 1);
    for (const auto& pass : renderer->LastPasses())
        for (const auto& batch : pass.batches) EXPECT_EQ(batch.shader, -1);
}

TEST_F(GLShaders, ARegisteredShaderReadsItsOwnVertexStream) {
    // A plain image under the rounded shader: without channels its size reads 0, so nothing is drawn.
    Box(8, 8, 16, "UI/RoundedRect");
    Box(40, 40, 16, "Sprites/Default");
    auto frame = Frame();
    EXPECT_TRUE(Near(Color32Of(*frame, 16, 16), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Color32Of(*frame, 48, 48), {255, 0, 0, 255}));
    ASSERT_GE(renderer->LastPassCount(), 1u);
    const auto& overlay = renderer->LastPasses()[renderer->LastPassCount() - 1];
    EXPECT_EQ(overlay.richVertices.size(), 4u);
    EXPECT_EQ(overlay.vertices.size(), 4u);
    ASSERT_EQ(overlay.batches.size(), 2u);
    EXPECT_GE(overlay.batches[0].shader, 0);
    EXPECT_EQ(overlay.batches[1].shader, -1);
}

} // namespace
