// The OpenGL backend drawn offscreen: pixels read back at chosen points.
#include "support/GlScene.h"

#include "engine/image/RenderTexture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/video/ReadableCopy.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using testing_support::Near;

namespace {

// Adds nothing to GlScene, which supplies the world w, the camera and the renderer. The points
// given to At count from the centre of the frame, and one world unit covers one pixel, so sprite
// sizes and positions translate directly into the pixels checked below. Unless a test changes it,
// the background is opaque blue.
class GLRender : public testing_support::GlScene {};

TEST_F(GLRender, SmokeSceneShowsBackgroundSpritesTintsAndBlending) {
    AddSprite("red", {-16, 0}, 16, Color::Red());
    AddSprite("white", {16, 16}, 16, Color::White());
    AddSprite("half green", {16, -16}, 16, Color(0, 1, 0, 0.5f));
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 0, 0), {0, 0, 255, 255}));       // background
    EXPECT_TRUE(Near(At(*frame, -16, 0), {255, 0, 0, 255}));     // tinted
    // The red sprite is 16 wide around (-16, 0), so it spans x from -24 to -8 and y from -8 to 8.
    // This point lies just inside its top left corner, and the next one two units beyond its left
    // edge.
    EXPECT_TRUE(Near(At(*frame, -23, 7), {255, 0, 0, 255}));     // inside its edge
    EXPECT_TRUE(Near(At(*frame, -26, 0), {0, 0, 255, 255}));     // outside it
    EXPECT_TRUE(Near(At(*frame, 16, 16), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*frame, 16, -16), {0, 128, 128, 255})); // half green over blue
}

TEST_F(GLRender, DrawOrderFollowsLayersOrdersAndGroupsInTheBatchList) {
    // The names run from back to front, and the layer is compared before the order: the "Front"
    // sprite keeps its default order and still draws after order 5.
    engine::SortingLayers::Set({"Back", "Default", "Front"});
    auto* front = AddSprite("front layer", {0, 0}, 20, Color::Red());
    front->SetSortingLayerName("Front");
    auto* high = AddSprite("order 5", {0, 0}, 20, Color::Green());
    high->SetSortingOrder(5);
    auto* low = AddSprite("order 1", {0, 0}, 20, Color::White());
    low->SetSortingOrder(1);
    // A group at order 3 keeps its members together below "order 5", whatever their own orders.
    auto* groupObject = w.Create("group");
    groupObject->AddComponent<engine::SortingGroup>()->SetSortingOrder(3);
    auto* inGroupHigh = AddSprite("in group 100", {0, 0}, 20, Color::Yellow(), groupObject);
    inGroupHigh->SetSortingOrder(100);
    auto* inGroupLow = AddSprite("in group -100", {0, 0}, 20, Color::Cyan(), groupObject);
    inGroupLow->SetSortingOrder(-100);

    auto frame = Frame();
    ASSERT_GE(renderer->LastPassCount(), 1u);
    const auto& items = renderer->LastPasses()[0].items;
    // Outside the group the orders run 1, 3, 5, with the group standing as a single entry at 3.
    // Its members are then sorted among themselves, -100 before 100, so the 100 never competes
    // with the 5.
    const std::vector<engine::Component*> expected{low, inGroupLow, inGroupHigh, high, front};
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(Near(At(*frame, 0, 0), {255, 0, 0, 255}));
    front->SetEnabled(false);
    EXPECT_TRUE(Near(At(*Frame(), 0, 0), {0, 255, 0, 255}));
    high->SetEnabled(false);
    // All the sprites cover the centre, so disabling the topmost one reveals the next in the list:
    // red, then green, then the yellow group member of order 100.
    EXPECT_TRUE(Near(At(*Frame(), 0, 0), {255, 255, 0, 255}));
    // One texture-and-state run makes one batch: same-state sprites join.
}

TEST_F(GLRender, SpritesOfOneTextureShareABatchAndAStencilChangeSplitsIt) {
    auto shared = Square(8);
    auto* a = AddSprite("a", {-20, 0}, 8, Color::Red());
    auto* b = AddSprite("b", {0, 0}, 8, Color::Green());
    auto* c = AddSprite("c", {20, 0}, 8, Color::White());
    // AddSprite may give each renderer its own texture, so they are all pointed at one sprite.
    // Their different tints do not split the batch.
    for (auto* r : {a, b, c}) r->SetSprite(shared);
    b->SetSortingOrder(1);
    c->SetSortingOrder(2);
    Frame();
    EXPECT_EQ(renderer->LastPasses()[0].batches.size(), 1u);
    b->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    Frame();
    // b is drawn between a and c, so its different stencil state cuts the run in two places. a and
    // c still match each other but cannot join without breaking the draw order.
    EXPECT_EQ(renderer->LastPasses()[0].batches.size(), 3u);
}

TEST_F(GLRender, SpriteMaskHidesInsideOrOutsideItsShape) {
    auto* maskObject = w.Create("mask");
    maskObject->GetTransform()->SetPosition({-16, 0, 0});
    maskObject->AddComponent<engine::SpriteMask>()->SetSprite(Square(16));
    auto* inside = AddSprite("inside", {-16, 0}, 30, Color::Red());
    inside->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    auto* outside = AddSprite("outside", {-16, 0}, 30, Color::Green());
    outside->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
    outside->SetSortingOrder(-1);
    auto* plain = AddSprite("plain", {20, 0}, 8, Color::White());
    (void)plain;

    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, -16, 0), {255, 0, 0, 255}));  // inside the mask: the inside sprite
    // The mask spans x from -24 to -8, while both 30-unit sprites reach from -31 to -1. At -28 the
    // red sprite would cover the green one, which has the lower order, if the mask did not cut it.
    EXPECT_TRUE(Near(At(*frame, -28, 0), {0, 255, 0, 255}));  // outside: only the outside sprite
    EXPECT_TRUE(Near(At(*frame, -16, 12), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 20, 0), {255, 255, 255, 255})); // masks touch nothing else
    EXPECT_TRUE(Near(At(*frame, 0, 20), {0, 0, 255, 255}));
}

TEST_F(GLRender, FlipsMirrorAboutThePivot) {
    auto texture = std::make_shared<engine::Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Green());
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->Apply();
    auto* r = AddSprite("two colours", {0, 0}, 1, Color::White());
    // Two texels at 2/20 pixels per unit make the sprite 20 units wide, 10 for each colour. The
    // points -5 and 5 are therefore the middles of the two halves, and the centred pivot makes a
    // flip swap them in place.
    r->SetSprite(engine::Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 2.0f / 20));
    EXPECT_TRUE(Near(At(*Frame(), -5, 0), {255, 0, 0, 255}));
    r->SetFlipX(true);
    auto flipped = Frame();
    EXPECT_TRUE(Near(At(*flipped, -5, 0), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(*flipped, 5, 0), {255, 0, 0, 255}));
}

TEST_F(GLRender, PointAndBilinearFilteringDiffer) {
    auto texture = std::make_shared<engine::Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::Black());
    texture->SetPixel(1, 0, Color::White());
    texture->Apply();
    auto* r = AddSprite("ramp", {0, 0}, 1, Color::White());
    // The sprite is 64 units wide, so its texel centres sit at -16 and 16. At -4 a bilinear sample
    // is about 12/32 of the way from black to white, near 96 of 255, while a point sample is still
    // in the black texel.
    r->SetSprite(engine::Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 2.0f / 64));
    texture->SetFilterMode(engine::FilterMode::Point);
    const Color32 point = At(*Frame(), -4, 0);
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    const Color32 bilinear = At(*Frame(), -4, 0);
    EXPECT_EQ(point.r, 0);
    EXPECT_GT(bilinear.r, 40);
    EXPECT_LT(bilinear.r, 200);
}

TEST_F(GLRender, PixelChangesUploadOnlyAfterApply) {
    auto* r = AddSprite("changing", {0, 0}, 16, Color::White());
    auto texture = r->GetSprite()->Texture();
    Frame();
    // Counted after a first frame, so the texture's initial upload is already included.
    const auto uploads = renderer->UploadCount();
    Frame();
    EXPECT_EQ(renderer->UploadCount(), uploads); // steady frames upload nothing
    texture->Fill(Color::Red());
    EXPECT_TRUE(Near(At(*Frame(), 0, 0), {255, 255, 255, 255}));
    texture->Apply();
    EXPECT_TRUE(Near(At(*Frame(), 0, 0), {255, 0, 0, 255}));
}

TEST_F(GLRender, CameraRendersOnceIntoARenderTextureWithStraightAlpha) {
    camera->SetBackgroundColor(Color::Clear());
    AddSprite("half red", {0, 0}, 16, Color(1, 0, 0, 0.5f));
    w.Step();
    engine::RenderTexture rt(kSize / 2, kSize / 2);
    renderer->RenderCamera(w.world(), *camera, rt);
    // Half the pixels, the same view: the sprite covers the middle 8 pixels.
    EXPECT_TRUE(Near(Color32(rt.Pixels().GetPixel(16, 16)), {255, 0, 0, 128}));
    EXPECT_TRUE(Near(Color32(rt.Pixels().GetPixel(2, 2)), {0, 0, 0, 0}));
    engine::RenderTexture::SetActive(&rt);
    engine::Texture2D read(4, 4);
    // Pixels 14 to 17 lie wholly within the sprite, so every texel copied should be half red.
    read.ReadPixels({14, 14, 4, 4}, 0, 0);
    EXPECT_TRUE(Near(Color32(read.GetPixel(1, 1)), {255, 0, 0, 128}));
    // The active target was set to the address of a local, so it is cleared before rt goes out of
    // scope.
    engine::RenderTexture::SetActive(nullptr);
}

TEST_F(GLRender, ReadableCopyOfATextureWhosePixelsWereDropped) {
    auto* r = AddSprite("sealed", {0, 0}, 16, Color::White());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    texture->Fill(Color(0, 1, 0, 0.5f));
    texture->Apply();
    r->SetSprite(engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f / 16));
    Frame(); // uploads it
    // Drops the CPU pixels. This has to follow the frame above, because from here on the uploaded
    // copy is the only source for the read-back.
    texture->Apply(std::nullopt, true);
    auto copy = renderer->ReadableCopy(texture);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsReadable());
    EXPECT_TRUE(Near(Color32(copy->GetPixel(1, 1)), {0, 255, 0, 128}));
    // The general readable copy reaches the renderer's read-back while the renderer lives.
    auto turned = engine::ReadableCopy(texture, true, engine::TextureOrientation::Portrait);
    ASSERT_TRUE(turned);
    EXPECT_TRUE(Near(Color32(turned->GetPixel(0, 1)), {0, 255, 0, 128}));
    auto fresh = std::make_shared<engine::Texture2D>(2, 2);
    fresh->Apply(std::nullopt, true);
    // This texture was sealed without ever being drawn, so there is nothing to read back: the
    // result is null and one error is logged.
    EXPECT_FALSE(renderer->ReadableCopy(fresh));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "neither readable nor uploaded"), 1);
}

TEST_F(GLRender, MeshVertexColoursTimesTheMaterialColour) {
    auto* o = w.Create("mesh");
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vector3 v[] = {{-30, -30, 0}, {0, -30, 0}, {0, 0, 0}, {-30, 0, 0}};
    const Color c[] = {Color::Red(), Color::Red(), Color::White(), Color::White()};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetTriangles(tris);
    o->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->SetColor(Color(1, 1, 0, 1));
    r->SetSharedMaterial(material);
    auto frame = Frame();
    // Red times yellow stays red, as the material's green meets a zero. Green then rises with y as
    // the vertex colours blend towards white, which is why the samples sit close to the edges and
    // carry a wider tolerance.
    EXPECT_TRUE(Near(At(*frame, -15, -30), {255, 0, 0, 255}, 6)); // the red edge
    EXPECT_TRUE(Near(At(*frame, -15, -1), {255, 255, 0, 255}, 12)); // white times yellow
    EXPECT_TRUE(Near(At(*frame, 10, 10), {0, 0, 255, 255}));
}

TEST_F(GLRender, TextMeshDrawsItsGlyphsInTheScene) {
    auto* o = w.Create("label");
    o->GetTransform()->SetPosition({-20, 10, 0});
    auto* text = o->AddComponent<engine::TextMesh>();
    text->SetText("L");
    text->SetFontSize(20);
    text->SetCharacterSize(10); // a font pixel is one unit
    text->SetColor(Color::Yellow());
    auto frame = Frame();
    int lit = 0;
    for (int y = -32; y < 32; ++y)
        for (int x = -32; x < 32; ++x) {
            const Color32 p = At(*frame, x, y);
            // The blue background has no red or green, so only yellow glyph pixels pass.
            if (p.r > 200 && p.g > 200) {
                ++lit;
                EXPECT_GE(x, -21);  // right of the anchor, below it
                EXPECT_LE(y, 10);
            }
        }
    // Without this count the bounds checks in the loop would also pass on a frame with no text.
    EXPECT_GT(lit, 20);
}

} // namespace
