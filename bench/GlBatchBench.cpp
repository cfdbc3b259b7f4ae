// Building one frame's batches for the OpenGL backend: sprites of a few textures, lines and a text.
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/gl/Batcher.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/image/Sprite.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

namespace {

// Times the collecting of draw calls from a still scene and the building of batches from them. The
// scene holds a variable number of sprites, ten lines and one text, and is stepped once before the
// loop, so the world's own update is not in the figure. The call list, atlas, batcher and pass
// live outside the loop and are used again by each iteration.
void BM_BuildFrameBatches(benchmark::State& state) {
    engine::World world(std::make_unique<engine::ManualClock>());
    auto* cam = world.CreateObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    std::shared_ptr<engine::Sprite> sprites[4];
    // Four separate textures, so the sprites cannot all be drawn from one.
    for (auto& s : sprites) {
        auto t = std::make_shared<engine::Texture2D>(8, 8);
        s = engine::Sprite::Create(t, {0, 0, 8, 8});
    }
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = world.CreateObject("sprite");
        // Rows of 20, one unit apart: sprite 45 stands at (5, 2).
        o->GetTransform()->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprites[i % 4]);
        // Seven orders against four textures: the pairs repeat only after 28 sprites, so each
        // order mixes all four textures. Sprite 4 has texture 0 at order 4, sprite 7 has texture 3
        // at order 0.
        r->SetSortingOrder(i % 7);
    }
    for (int i = 0; i < 10; ++i) {
        auto* line = world.CreateObject("line")->AddComponent<engine::LineRenderer>();
        const engine::Vector3 points[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 0}};
        line->SetPositions(points);
        line->SetNumCapVertices(4);
        line->SetNumCornerVertices(4);
    }
    world.CreateObject("label")->AddComponent<engine::TextMesh>()->SetText("Zest School, one frame");
    world.Step();

    std::vector<engine::DrawCall> calls;
    engine::gl::GlyphAtlas atlas;
    engine::gl::Batcher batcher;
    engine::gl::PassGeometry pass;
    for (auto _ : state) {
        engine::NullRenderer::Collect(world, calls);
        batcher.Build(calls, camera, {}, atlas, pass);
        benchmark::DoNotOptimize(pass.indices.data());
    }
    // Read after the loop, so it describes the pass as the last build left it.
    state.counters["batches"] = static_cast<double>(pass.batches.size());
}
BENCHMARK(BM_BuildFrameBatches)->Arg(100)->Arg(1000);

} // namespace
