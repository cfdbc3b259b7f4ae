// Meshes through a perspective camera: depth-tested, back faces culled, the cube's faces shaded.
#include "support/GlScene.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/text/TextMesh.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Color32;
using testing_support::Near;

class GLPerspective : public testing_support::GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        if (IsSkipped()) return;
        camera->SetOrthographic(false);
        camera->SetFieldOfView(60);
        camera->SetBackgroundColor(Color::Black());
    }
    engine::MeshRenderer* Cube(const char* name, engine::Vector3 at, float size, Color color) {
        auto* o = w.Create(name);
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetLocalScale({size, size, size});
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh("Cube"));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->GetMaterial()->SetColor(color);
        return r;
    }
    // The pixel at the centre of the view, offset by (dx, dy) pixels.
    Color32 Centre(const engine::Texture2D& frame, int dx = 0, int dy = 0) {
        return Color32(frame.GetPixel(kSize / 2 + dx, kSize / 2 + dy));
    }
};

TEST_F(GLPerspective, ANearRedCubeHidesAFarBlueOneWhicheverIsDrawnFirst) {
    // The front faces (towards the camera) carry the 0.8 shade.
    const Color32 red(204, 0, 0, 255), blue(0, 0, 204, 255);
    auto* near = Cube("Near", {0, 0, 0}, 2, Color::Red());
    auto* far = Cube("Far", {0, 0, 20}, 16, Color::Blue());
    auto frame = Frame();
    EXPECT_TRUE(Near(Centre(*frame), red, 3));
    EXPECT_TRUE(Near(Centre(*frame, 12, 12), blue, 3)); // beside the near cube
    EXPECT_TRUE(Near(Centre(*frame, 30, 30), {0, 0, 0, 255}, 3)); // beside both

    // Drawn the other way round, depth still decides.
    near->Owner()->GetTransform()->SetSiblingIndex(1);
    far->Owner()->GetTransform()->SetSiblingIndex(0);
    frame = Frame();
    EXPECT_TRUE(Near(Centre(*frame), red, 3));

    // From above the top face shows, at full colour.
    far->SetEnabled(false);
    camera->Owner()->GetTransform()->SetPosition({0, 10, 0});
    camera->Owner()->GetTransform()->SetEulerAngles({90, 0, 0});
    frame = Frame();
    EXPECT_TRUE(Near(Centre(*frame), {255, 0, 0, 255}, 3));
}

TEST_F(GLPerspective, LettersInFrontOfAFaceShowAndLettersBehindItDoNot) {
    Cube("Block", {0, 0, 0}, 4, Color::Blue());
    auto addLetter = [&](const char* name, float z) {
        auto* o = w.Create(name);
        o->GetTransform()->SetPosition({0, 0, z});
        auto* text = o->AddComponent<engine::TextMesh>();
        text->SetText("M");
        text->SetCharacterSize(0.5f);
        text->SetFontSize(64);
        text->SetAnchor(engine::TextAnchor::MiddleCenter);
        text->SetColor(Color::White());
        return o;
    };
    auto* front = addLetter("Front", -2.01f);
    auto frame = Frame();
    int white = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) white += Centre(*frame, dx, dy).r > 128 ? 1 : 0;
    EXPECT_GT(white, 3);

    front->GetTransform()->SetPosition({0, 0, 2.01f}); // behind the block now
    frame = Frame();
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) EXPECT_LT(Centre(*frame, dx, dy).r, 40);
}

} // namespace
