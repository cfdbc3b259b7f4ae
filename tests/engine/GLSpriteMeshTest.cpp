// A sprite-mesh instance drawn by the OpenGL backend: its mesh in the object's space, tinted by its colour.
#include "support/GlScene.h"

#include "engine/render/SpriteMeshInstance.h"

#include <gtest/gtest.h>

namespace {

class GLSpriteMesh : public testing_support::GlScene {};

TEST_F(GLSpriteMesh, TheMeshShowsInItsColourWhereItLies) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The square spans 0 to 10 in its own space, so with the object at (-20, -20) it covers world
    // -20 to -10. The probe at (-15, -15) is local (5, 5), its centre, on the diagonal that both
    // triangles share.
    const engine::Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    const int triangles[] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(corners);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    auto* o = w.Create("Wing");
    o->GetTransform()->SetPosition({-20, -20, 0});
    auto* instance = o->AddComponent<engine::SpriteMeshInstance>();
    instance->SetMesh(mesh);
    instance->SetColor(engine::Color::Red());
    auto frame = Frame();
    EXPECT_TRUE(testing_support::Near(At(*frame, -15, -15), {255, 0, 0, 255}));
    // The origin lies outside the square, so the blue background must still show there.
    EXPECT_TRUE(testing_support::Near(At(*frame, 0, 0), {0, 0, 255, 255}));
    // Only the colour changes between the two frames, so the second must pick it up without a new
    // mesh.
    instance->SetColor(engine::Color::Green());
    frame = Frame();
    EXPECT_TRUE(testing_support::Near(At(*frame, -15, -15), {0, 255, 0, 255}));
}

} // namespace
