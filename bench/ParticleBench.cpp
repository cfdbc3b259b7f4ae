// One frame of sparkles: the systems' update and the batches the OpenGL backend builds from them.
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/gl/Batcher.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/image/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Args: systems, particles each (steady: emitted at the rate they die).
void BM_ParticleFrame(benchmark::State& state) {
    // The world takes over the clock, so a plain pointer is kept to advance it later.
    auto clock = std::make_unique<engine::ManualClock>();
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    auto* cam = world.CreateObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // One sprite is shared by all the systems, so they do not differ in texture.
    const auto picture = engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 64), {0, 0, 64, 64});
    const auto systems = static_cast<int>(state.range(0));
    const auto each = static_cast<int>(state.range(1));
    for (int i = 0; i < systems; ++i) {
        auto* o = world.CreateObject("sparkles");
        // Five systems to a row, 3 apart across and 2 apart up: system 7 stands at (0, -1). Twenty
        // systems fill four rows, from y = -3 to y = 3.
        o->GetTransform()->SetPosition({static_cast<float>(i % 5) * 3 - 6, static_cast<float>(i / 5) * 2 - 3, 0});
        auto* p = o->AddComponent<engine::ParticleSystem>();
        p->Main().startLifetime = 1;
        p->Main().startSpeed = 1.2f;
        p->Main().startSize = 0.35f;
        p->Main().maxParticles = each;
        // With a lifetime of 1 s, a rate of 300 a second keeps about 300 particles alive, which is
        // also the maximum set above. Changing the lifetime alone would break that balance.
        p->Emission().rateOverTime = static_cast<float>(each);
        p->Shape() = {180, 0.9f};
        p->OverLifetime() = {0.15f, 0.6f, 0.3f};
        p->SetSprite(picture);
    }
    // 120 frames are 2 s, twice the lifetime, so the first particles have died and the count has
    // levelled off before timing starts.
    for (int frame = 0; frame < 120; ++frame) {
        manual->Advance(1.0 / 60.0);
        world.Step();
    }
    // Kept outside the loop so that every iteration works with the same containers.
    std::vector<engine::DrawCall> calls;
    engine::gl::GlyphAtlas atlas;
    engine::gl::Batcher batcher;
    engine::gl::PassGeometry pass;
    for (auto _ : state) {
        // The clock moves first, so that the step has a sixtieth of a second to simulate.
        manual->Advance(1.0 / 60.0);
        world.Step();
        engine::NullRenderer::Collect(world, calls);
        batcher.Build(calls, camera, {}, atlas, pass);
        benchmark::DoNotOptimize(pass.indices.data());
    }
    // A quad is two triangles, so six indices: 1800 indices are 300 quads.
    state.counters["quads"] = static_cast<double>(pass.indices.size() / 6);
    state.counters["batches"] = static_cast<double>(pass.batches.size());
}
// One system of 300, then twenty of 300 (6000 particles), then twenty of 30 (600), which helps to
// tell the cost of a system from the cost of a particle.
BENCHMARK(BM_ParticleFrame)->Args({1, 300})->Args({20, 300})->Args({20, 30})->Unit(benchmark::kMicrosecond);

} // namespace
