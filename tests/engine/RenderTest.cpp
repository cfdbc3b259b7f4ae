/*
 * Exercises drawing order, materials, meshes, lines, trails, particles and sprite bounds without a
 * graphics device. NullRenderer records a frame as a list of draw calls, and the sorting tests map
 * those back to names to compare whole sequences. Each test builds its own TestWorld, whose steps
 * advance time for trails and particles and whose log shows refused input. The sorting layer table
 * is static state outside the world, so tests that depend on layer names set it first.
 */
#include "engine/camera/Camera.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

// A layer's position in the list is its sort value: Background 0, Default 1, Foreground 2. Declare
// one before naming layers in a test.
struct SortingTable {
    SortingTable() { SortingLayers::Set({"Background", "Default", "Foreground"}); }
};

// Four pixels at 4 pixels per unit make a one-unit square centred on its pivot.
std::shared_ptr<Sprite> SquareSprite() {
    return Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
}

} // namespace

TEST(RenderSorting, LayerTableByName) {
    SortingTable table;
    EXPECT_EQ(SortingLayers::ValueOf("Background"), 0);
    EXPECT_EQ(SortingLayers::ValueOf("Foreground"), 2);
    EXPECT_EQ(SortingLayers::ValueOf("Nope"), 1); // unknown names sort as Default
    // A repeated name is kept once, and Default is put in front when the list lacks it.
    SortingLayers::Set({"A", "A", "B"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "A", "B"}));
}

TEST(RenderSorting, NullRendererDrawsByLayerOrderAndGroup) {
    SortingTable table;
    testing_support::TestWorld tw;
    auto sprite = SquareSprite();
    std::map<const Renderer*, std::string> names;
    auto add = [&](const char* name, SceneObject* parent, const char* layer, int order) {
        auto* r = tw.Create(name, parent)->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        names[r] = name;
        return r;
    };
    // The layer outranks the order: this one is drawn last in spite of -5, and the Background
    // sprite first in spite of 10.
    add("front", nullptr, "Foreground", -5);
    add("back", nullptr, "Background", 10);
    add("mid2", nullptr, "Default", 2);
    add("mid1", nullptr, "Default", 1);
    // Equal keys throughout, so only the hierarchy order can separate these two.
    add("tie-a", nullptr, "Default", 3);
    add("tie-b", nullptr, "Default", 3);
    // The group sorts at (Default, 2) as one item after mid2 (hierarchy order on the tie); inside it
    // its members sort by their own keys, even a Foreground one.
    auto* groupObject = tw.Create("group");
    auto* group = groupObject->AddComponent<SortingGroup>();
    group->SetSortingOrder(2);
    add("g-fg", groupObject, "Foreground", 0);
    add("g-low", groupObject, "Default", -100);
    auto* nested = tw.Create("nested", groupObject);
    // At -50 the nested group falls between g-low at -100 and g-fg, and its own members, 1 and 9,
    // are sorted only against each other.
    nested->AddComponent<SortingGroup>()->SetSortingOrder(-50);
    add("n-b", nested, "Default", 9);
    add("n-a", nested, "Default", 1);
    // Not drawn: disabled, inactive, or nothing to draw.
    add("off", nullptr, "Default", 0)->SetEnabled(false);
    auto* hidden = tw.Create("hidden");
    add("under-hidden", hidden, "Default", 0);
    hidden->SetActive(false);
    tw.Create("empty")->AddComponent<SpriteRenderer>();

    NullRenderer renderer;
    renderer.Render(tw.world());
    std::vector<std::string> order;
    for (const DrawCall& d : renderer.LastFrame()) order.push_back(names[d.renderer]);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "mid1", "mid2", "g-low", "n-a", "n-b", "g-fg", "tie-a",
                                               "tie-b", "front"}));
    // Index 4 is n-a. It sits in the nested group, yet its draw call names the outermost one.
    EXPECT_EQ(renderer.LastFrame()[4].group, group);
    EXPECT_EQ(renderer.LastFrame()[0].group, nullptr);

    // A disabled group no longer holds its members together.
    group->SetEnabled(false);
    renderer.Render(tw.world());
    order.clear();
    for (const DrawCall& d : renderer.LastFrame()) order.push_back(names[d.renderer]);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "g-low", "n-a", "n-b", "mid1", "mid2", "tie-a", "tie-b",
                                               "front", "g-fg"}));
}

TEST(RenderMaterial, OwnCopyLeavesTheSharedMaterialAlone) {
    testing_support::TestWorld tw;
    auto shared = std::make_shared<Material>();
    shared->SetName("Outline");
    shared->SetColor(Color::Red());
    auto* a = tw.Create("a")->AddComponent<MeshRenderer>();
    auto* b = tw.Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first request clones the shared material and puts the clone in its place on this
    // renderer, so SharedMaterial on a returns the clone from then on while b keeps the original.
    auto own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Outline (Instance)");
    EXPECT_EQ(a->GetMaterial(), own); // made once
    own->SetColor(Color::Blue());
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(a->SharedMaterial(), own);

    // Putting the shared one back lets the copy go.
    std::weak_ptr<Material> copy = own;
    // The local pointer has to go first, or it would keep the copy alive and the expiry check
    // would fail whatever the renderer did.
    own.reset();
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_TRUE(copy.expired());

    auto texture = std::make_shared<Texture2D>(1, 1);
    shared->SetMainTexture(texture);
    shared->SetFloat("_Radius", 2);
    // A clone copies colours and numbers but points to the same texture object. A colour that was
    // never set reads as white.
    auto clone = shared->Clone("c");
    EXPECT_EQ(clone->MainTexture(), texture);
    EXPECT_EQ(clone->GetFloat("_Radius"), 2);
    EXPECT_EQ(clone->GetColor("_Unset"), Color::White());
}

TEST(RenderMesh, BoundsNormalsAndRefusedIndices) {
    testing_support::TestWorld tw;
    Mesh mesh;
    const std::vector<Vector3> quad{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(quad);
    // The winding sets the side: for 0, 2, 1 the edges are (2,1,0) and (2,0,0), whose cross
    // product is (0,0,-2), so the normals point along -z.
    mesh.SetTriangles(std::vector<int>{0, 2, 1, 0, 3, 2});
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(2, 1, 0));
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3(0, 0, -1));

    // Four refused calls: index 4 with only four vertices, an index count not divisible by three,
    // three UVs for four vertices, and UV channel 4. Each logs one error and leaves the earlier
    // data in place.
    mesh.SetTriangles(std::vector<int>{0, 1, 4});
    mesh.SetTriangles(std::vector<int>{0, 1});
    mesh.SetUvs(0, std::vector<Vector2>(3));
    mesh.SetUvs(4, std::vector<Vector2>(4));
    EXPECT_EQ(mesh.Triangles().size(), 6u);
    EXPECT_TRUE(mesh.Uv(0).empty());
    EXPECT_EQ(tw.CountLog(LogType::Error, "Mesh:"), 4);
    mesh.SetUvs(1, std::vector<Vector2>(4, {1, 1}));
    EXPECT_EQ(mesh.Uv(1).size(), 4u);
    // A new vertex count drops the triangles and the per-vertex lists.
    mesh.SetVertices(std::vector<Vector3>(3));
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(mesh.Uv(1).empty());

    auto shared = std::make_shared<Mesh>();
    shared->SetVertices(quad);
    auto* filter = tw.Create("m")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    // GetMesh gives the filter its own copy, so shrinking that one leaves the shared mesh with
    // four vertices.
    filter->GetMesh()->SetVertices(std::vector<Vector3>(1));
    EXPECT_EQ(shared->VertexCount(), 4);
}

TEST(RenderLine, PositionsWidthsAndBakedBand) {
    testing_support::TestWorld tw;
    auto* line = tw.Create("line")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    line->SetStartWidth(2);
    line->SetEndWidth(0);
    line->SetStartColor(Color::Red());
    line->SetEndColor(Color::Blue());
    // The width runs evenly from 2 to 0, so it is 1 halfway.
    EXPECT_EQ(line->WidthAt(0.5f), 1);
    // With three points the valid indices are 0 to 2. A write outside is dropped and a read gives
    // the zero vector, each with one logged error.
    line->SetPosition(3, {});
    EXPECT_EQ(line->GetPosition(-1), Vector3());
    EXPECT_EQ(tw.CountLog(LogType::Error, "out of range"), 2);

    Mesh band;
    line->BakeMesh(band);
    ASSERT_EQ(band.VertexCount(), 6);
    // Each point yields two vertices, half the width to either side; the width here is 2, hence 1
    // and -1. Three points give 6 vertices and two segments give 4 triangles, or 12 indices.
    EXPECT_EQ(band.Vertices()[0], Vector3(0, 1, 0)); // left of travel along +x
    EXPECT_EQ(band.Vertices()[1], Vector3(0, -1, 0));
    EXPECT_EQ(band.Vertices()[4], Vector3(4, 4, 0)); // zero width at the end
    EXPECT_EQ(band.Colors()[2], Color::Lerp(Color::Red(), Color::Blue(), 0.5f));
    EXPECT_EQ(band.Triangles().size(), 12u);
    // Closing the line adds one more pair of vertices and one more segment: 8 vertices and 18
    // indices.
    line->SetLoop(true);
    line->BakeMesh(band);
    EXPECT_EQ(band.VertexCount(), 8);
    EXPECT_EQ(band.Vertices()[6], Vector3(0, 0, 0)); // closes at the start point, at the end width
    EXPECT_EQ(band.Triangles().size(), 18u);
}

TEST(RenderTrail, DropsOldPointsAndFollowsWhileEmitting) {
    testing_support::TestWorld tw;
    auto* trail = tw.Create("trail")->AddComponent<TrailRenderer>();
    trail->SetTime(0.1f);
    // With emission off, the two points added below are the only ones, so the count shows ageing
    // alone.
    trail->SetEmitting(false);
    trail->AddPositions(std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}});
    // After 0.05 s the points are younger than the 0.1 s limit; four more steps bring them to 0.25
    // s and they are dropped.
    tw.Step(0.05);
    EXPECT_EQ(trail->PositionCount(), 2);
    tw.Steps(4, 0.05);
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->SetEmitting(true);
    tw.Step();
    tw.Step();
    EXPECT_EQ(trail->PositionCount(), 1); // the object has not moved
    trail->Owner()->GetTransform()->SetPosition({0, 0.05f, 0});
    tw.Step();
    EXPECT_EQ(trail->PositionCount(), 1); // under the minimum distance
    // The jump passes the minimum distance, so a second point appears at the new position.
    trail->Owner()->GetTransform()->SetPosition({3, 0, 0});
    tw.Step();
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), Vector3(3, 0, 0));
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(RenderParticles, PlayStopAndRunOut) {
    testing_support::TestWorld tw;
    auto* parent = tw.Create("fx");
    auto* system = parent->AddComponent<ParticleSystem>();
    auto* child = tw.Create("sparks", parent)->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsPlaying()); // play on awake
    system->Stop();
    EXPECT_TRUE(system->IsPlaying()); // particles live on
    EXPECT_FALSE(system->IsEmitting());
    // The true argument takes the child system along, and clearing removes the live particles, so
    // both systems are stopped at once.
    system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_TRUE(child->IsStopped());

    // Emission lasts 1 s and a particle 0.5 s, so the system should run dry about 1.5 s after it
    // starts.
    system->Main().loop = false;
    system->Main().duration = 1;
    system->Main().startLifetime = 0.5f;
    system->SetStartColor(Color::Yellow());
    system->Play(false);
    EXPECT_TRUE(child->IsStopped());
    // Three seconds pass while paused, twice what the system needs to run out, yet its clock stays
    // at 0.
    system->Pause();
    tw.Steps(30, 0.1);
    EXPECT_TRUE(system->IsPaused());
    EXPECT_EQ(system->PlaybackTime(), 0);
    system->Play();
    // At 1.1 s emission is over but the last particles are still alive; six more steps reach 1.7
    // s, by which time they are gone and the system stops by itself.
    tw.Steps(11, 0.1);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    tw.Steps(6, 0.1);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_EQ(system->StartColor(), Color::Yellow());
}

TEST(RenderSprite, BoundsFollowTheSpriteAndFlips) {
    testing_support::TestWorld tw;
    auto* r = tw.Create("s")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(r->IsVisible());
    // 8 by 4 pixels at 4 per unit give 2 by 1, and the pivot at the corner starts the bounds at
    // the origin.
    r->SetSprite(Sprite::Create(std::make_shared<Texture2D>(8, 4), Rect(0, 0, 8, 4), {0, 0}, 4));
    EXPECT_EQ(r->LocalBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(r->LocalBounds().Max(), Vector3(2, 1, 0));
    // Flipping mirrors around the pivot, so x runs from -2 to 0 and not from 0 to 2.
    r->SetFlipX(true);
    EXPECT_EQ(r->LocalBounds().Min(), Vector3(-2, 0, 0));
    EXPECT_TRUE(r->IsVisible());
    // Through a parent's scale and the object's quarter turn: local x runs along world y.
    auto* parent = tw.Create("p");
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    parent->GetTransform()->SetPosition({10, 0, 0});
    // With false the local pose is kept, so the sprite moves to the parent's place at x = 10.
    r->Owner()->GetTransform()->SetParent(parent->GetTransform(), false);
    r->Owner()->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // The local box has x from -2 to 0 and y from 0 to 1. The quarter turn gives x -1 to 0 and y
    // -2 to 0, the scale doubles both, and the parent's offset of 10 makes x 8 to 10.
    const Bounds w = r->WorldBounds();
    EXPECT_NEAR(w.Min().x, 8, 1e-4f);
    EXPECT_NEAR(w.Max().x, 10, 1e-4f);
    EXPECT_NEAR(w.Min().y, -4, 1e-4f);
    EXPECT_NEAR(w.Max().y, 0, 1e-4f);
}

TEST(RenderSorting, CameraIntoRenderTextureClearsToItsBackground) {
    testing_support::TestWorld tw;
    auto* camera = tw.Create("cam")->AddComponent<Camera>();
    camera->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
    tw.Create("s")->AddComponent<SpriteRenderer>()->SetSprite(SquareSprite());
    RenderTexture target(8, 4);
    NullRenderer renderer;
    renderer.RenderCamera(tw.world(), *camera, target);
    // Compared as Color32, so differences below one byte step per channel do not count.
    EXPECT_EQ(Color32(target.Pixels().GetPixel(7, 3)), Color32(camera->BackgroundColor()));
    EXPECT_EQ(renderer.LastFrame().size(), 1u);
}

TEST(RenderSorting, CanvasesDrawTheirTextsInHierarchyOrder) {
    testing_support::TestWorld tw;
    // Keyed by component because texts have no Renderer: their draw calls leave that pointer null.
    std::map<const Component*, std::string> names;
    auto sprite = SquareSprite();
    auto addSprite = [&](const char* name, int order) {
        auto* r = tw.Create(name)->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        names[r] = name;
    };
    auto addText = [&](const char* name, SceneObject* parent, const char* text = "x") {
        auto* t = tw.Create(name, parent)->AddComponent<Text>();
        t->SetText(text);
        names[t] = name;
        return t;
    };
    auto* camera = tw.Create("cam")->AddComponent<Camera>();
    // Its sorting order stays at the default, yet its text comes last, after s10: an overlay
    // canvas is drawn on top of the scene.
    auto* overlay = tw.Create("overlay");
    overlay->AddComponent<Canvas>();
    addText("o1", overlay);
    auto* world = tw.Create("hud");
    auto* worldCanvas = world->AddComponent<Canvas>();
    worldCanvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    worldCanvas->SetWorldCamera(camera);
    // A camera canvas is sorted among the sprites, so 5 puts its texts between s0 and s10.
    worldCanvas->SetSortingOrder(5);
    addText("w-b", world);
    auto* nested = tw.Create("nested", world);
    nested->AddComponent<Canvas>();
    addText("w-a", nested); // joins the parent canvas, after w-b in hierarchy order
    auto* popup = tw.Create("popup", world);
    // Overriding takes the popup out of its parent canvas and sorts it on its own; -1 puts it
    // before s0.
    popup->AddComponent<Canvas>()->SetOverrideSorting(true);
    popup->GetComponent<Canvas>()->SetSortingOrder(-1);
    addText("popup-text", popup);
    // Neither this text nor the next is drawn: one has no characters, the other no canvas above
    // it.
    addText("empty", world, "");
    addText("no-canvas", nullptr);
    addSprite("s10", 10);
    addSprite("s0", 0);

    NullRenderer renderer;
    renderer.Render(tw.world());
    std::vector<std::string> order;
    for (const DrawCall& d : renderer.LastFrame()) order.push_back(names[d.component]);
    EXPECT_EQ(order, (std::vector<std::string>{"popup-text", "s0", "w-b", "w-a", "s10", "o1"}));
    // Index 2 is w-b, whose call carries its canvas and graphic.
    EXPECT_EQ(renderer.LastFrame()[2].canvas, worldCanvas);
    EXPECT_NE(renderer.LastFrame()[2].graphic, nullptr);
    EXPECT_EQ(renderer.LastFrame()[2].renderer, nullptr);
}
