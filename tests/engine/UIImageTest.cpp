/*
 * Checks what UI images draw and which points they catch: mesh bounds and texture coordinates,
 * rebuilding after a change, hit tests through transparency and masks, and SVG pictures. Mesh
 * positions are relative to the rect's centre, so a 100 by 100 image spans -50 to 50. Most tests
 * change a property and ask for the mesh or the hits at once, without stepping the world, so the
 * answer has to reflect the change straight away.
 */
#include "support/UiScene.h"

#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Folders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace engine;
using testing_support::TestWorld;
using testing_support::UiScene;

namespace {

Rect MeshBounds(const VertexHelper& vh) {
    // The bounds start inside out so that the first vertex sets both. A mesh without vertices
    // would leave them that way, which is why the empty case below checks the vertex count
    // instead.
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (auto& v : vh.Vertices()) {
        lo = Vector2::Min(lo, Vector2(v.position));
        hi = Vector2::Max(hi, Vector2(v.position));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

std::shared_ptr<Sprite> SpriteOf(int w, int h, float ppu = 100) {
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->Fill(Color::White());
    return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, ppu);
}

class UIImage : public ::testing::Test {
protected:
    TestWorld w;
    UiScene ui{w};
};

TEST_F(UIImage, MeshFollowsFillAspectAndNativeSize) {
    auto* image = ui.Graphic<Image>("img", 0, 0, 100, 100);
    image->SetSprite(SpriteOf(200, 100));
    EXPECT_EQ(MeshBounds(image->GetMesh()), Rect(-50, -50, 100, 100));

    image->SetPreserveAspect(true); // 2:1 inside a square, centred by the pivot
    EXPECT_EQ(MeshBounds(image->GetMesh()), Rect(-50, -25, 100, 50));

    image->SetPreserveAspect(false);
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    image->SetFillOrigin(1);
    const auto& mesh = image->GetMesh();
    // A quarter fill from origin 1 keeps the right-hand part: x from 25 to 50. The texture is cut
    // to match and not squeezed, so u starts at 0.75.
    EXPECT_EQ(MeshBounds(mesh), Rect(25, -50, 25, 100));
    EXPECT_FLOAT_EQ(mesh.Vertices()[0].uv.x, 0.75f);
    // Clamped to 0, and an empty fill yields no vertices rather than a quad of no width.
    image->SetFillAmount(-2);
    EXPECT_EQ(image->FillAmount(), 0);
    EXPECT_EQ(image->GetMesh().VertexCount(), 0);

    image->SetSprite(SpriteOf(64, 32, 200));
    // 64 pixels at 200 per unit are 0.32 units, which become 32 in UI size; the height of 32
    // pixels becomes 16 in the same way.
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), Vector2(32, 16));
}

TEST_F(UIImage, OverriddenMeshIsRebuiltOnChange) {
    struct Triangle : Graphic {
        void OnPopulateMesh(VertexHelper& vh) const override {
            vh.AddVert({0, 0}, DisplayedColor(), {});
            vh.AddVert({1, 0}, DisplayedColor(), {});
            vh.AddVert({0, 1}, DisplayedColor(), {});
            vh.AddTriangle(0, 1, 2);
        }
    };
    auto* g = ui.Graphic<Triangle>("tri", 0, 0, 10, 10);
    EXPECT_EQ(g->GetMesh().VertexCount(), 3);
    const auto version = g->MeshVersion();
    // Asking again without a change must reuse the mesh, so the version stays put until the colour
    // is set.
    g->GetMesh();
    EXPECT_EQ(g->MeshVersion(), version);
    g->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(g->GetMesh().Vertices()[0].color.g, 0);
    EXPECT_GT(g->MeshVersion(), version);
}

TEST_F(UIImage, AlphaThresholdAndMaskRefuseHits) {
    ui.Graphic("below", 0, 0, 300, 100);
    // Left half of the picture transparent.
    auto tex = std::make_shared<Texture2D>(4, 1);
    // Point filtering keeps the edge between clear and solid texels sharp, so no blended alpha
    // comes near the threshold.
    tex->SetFilterMode(FilterMode::Point);
    for (int x = 0; x < 4; ++x)
        tex->SetPixel(x, 0, Color(1, 1, 1, x < 2 ? 0.0f : 1.0f));
    auto* image = ui.Graphic<Image>("img", 0, 0, 100, 100);
    image->SetSprite(Sprite::Create(tex, Rect(0, 0, 4, 1)));
    // Each texel is 25 wide on screen. The point x = 20 falls on the first, with alpha 0, and
    // passes through; x = 80 falls on the last, with alpha 1, and hits.
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    auto* masked = ui.Box("mask", 200, 0, 50, 100);
    masked->AddComponent<Graphic>();
    masked->AddComponent<Mask>();
    ui.Graphic("inner", 200, 0, 100, 100, masked); // reaches past the mask on the right

    PointerEventData data;
    // The hits come sorted with the topmost first; an empty name means that nothing was hit.
    auto topAt = [&](Vector2 p) {
        data.position = p;
        std::vector<RaycastResult> hits;
        ui.events->RaycastAll(data, hits);
        return hits.empty() ? std::string() : hits.front().object->Name();
    };
    EXPECT_EQ(topAt({20, 50}), "below");
    EXPECT_EQ(topAt({80, 50}), "img");
    EXPECT_EQ(topAt({220, 50}), "inner");
    // Inside the inner graphic, which ends at 300, but outside the mask, which ends at 250.
    EXPECT_EQ(topAt({280, 50}), "below");
}

TEST_F(UIImage, VectorSpriteRasterises) {
    auto sprite = VectorSprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), Vector2(20, 10));
    auto tex = sprite->Rasterize(40, 20);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Width(), 40);
    // At double size the red half covers x below 20. It fills the full height, so the result does
    // not depend on which way y runs.
    const Color left = tex->GetPixel(5, 15), right = tex->GetPixel(35, 5);
    EXPECT_NEAR(left.r, 1, 1e-2f);
    EXPECT_NEAR(left.a, 1, 1e-2f);
    EXPECT_NEAR(right.a, 0, 1e-2f);

    auto* image = ui.Graphic<SvgImage>("svg", 0, 0, 8, 4);
    image->SetSprite(sprite);
    ASSERT_NE(image->RasterizeForRect(), nullptr);
    EXPECT_EQ(image->RasterizeForRect()->Height(), 4);

    EXPECT_EQ(VectorSprite::FromSvg("<svg"), nullptr);
    EXPECT_EQ(sprite->Rasterize(0, 10), nullptr);
    // One error each for the broken markup and the zero width; both calls return null.
    EXPECT_EQ(w.CountLog(LogType::Error, "SVG"), 2);
}

TEST_F(UIImage, VectorSpritesLoadAsResources) {
    const auto content = w.TempFolder() / "content";
    std::filesystem::create_directories(content / "Resources" / "Icons");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(content / "Resources" / "Icons" / "Star.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
    // Has to come before the load, which looks below this folder's Resources and takes the path
    // without an extension.
    Folders::SetContent(content);
    auto star = Resources::Load<VectorSprite>("Icons/Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Name(), "Star");
    EXPECT_EQ(star->Size(), Vector2(4, 4));
}

} // namespace
