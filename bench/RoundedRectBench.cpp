// Rounded rectangles rebuilt and batched every frame (their three quads with every vertex channel, for the
// rounded shader), beside as many plain images.
#include "engine/core/World.h"
#include "engine/gl/Batcher.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "widgets/shapes/RoundedRect.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds a canvas of graphics of type G, then times rebuilding, collecting and batching them all.
// The two benchmarks below run it with RoundedRect and with a plain Image, in the same number,
// size and layout, so that the extra cost of the rounded shape shows. The world is stepped once
// before the loop and not inside it, so its update is not measured.
template <class G>
void RebuildAndBatch(benchmark::State& state) {
    engine::World world(std::make_unique<engine::ManualClock>());
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto material = std::make_shared<engine::Material>("UI/RoundedRect");
    std::vector<engine::Graphic*> graphics;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = world.CreateObject("graphic", canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({60, 30});
        // Twenty to a row: graphic 45 is at (320, 68). At 60 by 30 they stay 4 apart, so none
        // overlap.
        rt->SetPosition({static_cast<float>(i % 20) * 64, static_cast<float>(i / 20) * 34, 0});
        G* g = o->AddComponent<G>();
        // Has to be if constexpr: with an ordinary if, the Image version would also have to
        // compile the use of enableShadow. All the rectangles share one material, so they do not
        // differ in it.
        if constexpr (std::is_same_v<G, RoundedRect>) {
            g->enableShadow = true;
            g->SetMaterial(material);
        }
        graphics.push_back(g);
    }
    world.Step();

    std::vector<engine::DrawCall> calls;
    engine::gl::GlyphAtlas atlas;
    engine::gl::Batcher batcher;
    engine::gl::PassGeometry pass;
    for (auto _ : state) {
        // Marks every graphic as changed, so that its vertices are made again in each iteration
        // and not kept from the one before.
        for (engine::Graphic* g : graphics) g->SetVerticesDirty();
        engine::NullRenderer::Collect(world, calls);
        // The scene has no camera, so none is passed.
        batcher.Build(calls, nullptr, {}, atlas, pass);
        benchmark::DoNotOptimize(pass.indices.data());
    }
    // The pass keeps its vertices in two lists, and the sum counts them whichever list a graphic
    // goes to.
    state.counters["vertices"] = static_cast<double>(pass.vertices.size() + pass.richVertices.size());
    state.counters["batches"] = static_cast<double>(pass.batches.size());
}

void BM_RoundedRectsRebuiltAndBatched(benchmark::State& state) {
    RebuildAndBatch<RoundedRect>(state);
}
void BM_PlainImagesRebuiltAndBatched(benchmark::State& state) {
    RebuildAndBatch<engine::Image>(state);
}
// Keep this count equal to the one below, or the two times no longer compare directly.
BENCHMARK(BM_RoundedRectsRebuiltAndBatched)->Arg(200);
BENCHMARK(BM_PlainImagesRebuiltAndBatched)->Arg(200);

} // namespace
