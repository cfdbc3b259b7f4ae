// Text layout of a paragraph, fresh and through the cache, and the null renderer's draw order.
#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The pieces join into one string, so the space ending each of the first three keeps the words
// apart. The colour tags are part of what is laid out.
const char* kParagraph =
    "Once upon a time a little bee lived in a big <color=#FFAA00>yellow</color> hive at the end of the road. "
    "Every morning she flew to the meadow, said hello to the flowers and brought home sweet honey for her "
    "friends. One day the wind blew so hard that she lost her way, and she had to ask the birds, the frogs "
    "and a very old tortoise where the hive was.";

// Common settings for the three layout benchmarks, returned by value so that the best-fit one can
// change its own copy.
TextSettings Paragraph() {
    TextSettings s;
    s.fontSize = 28;
    s.size = {600, 400};
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

void RunLayout(benchmark::State& state, const TextSettings& s) {
    // One layout object serves every iteration, so this measures repeated layout into the same
    // object, not its construction.
    TextLayout layout;
    for (auto _ : state) {
        LayoutText(kParagraph, s, layout);
        benchmark::DoNotOptimize(layout.vertices.data());
    }
}

void BM_LayoutParagraph(benchmark::State& state) { RunLayout(state, Paragraph()); }
BENCHMARK(BM_LayoutParagraph);

void BM_LayoutParagraphBestFit(benchmark::State& state) {
    TextSettings s = Paragraph();
    // The allowed sizes, 10 to 60, enclose the fixed size of 28 used by the plain benchmark;
    // everything else stays equal between the two.
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    RunLayout(state, s);
}
BENCHMARK(BM_LayoutParagraphBestFit);

void BM_CachedLayoutRead(benchmark::State& state) {
    const TextSettings s = Paragraph();
    // The generator lives outside the loop and gets the same text and settings each time, so only
    // the first call meets them as new.
    TextGenerator generator;
    for (auto _ : state) benchmark::DoNotOptimize(&generator.Populate(kParagraph, s));
}
BENCHMARK(BM_CachedLayoutRead);

void BM_NullRendererOrder(benchmark::State& state) {
    World world;
    world.SetActiveScene(world.CreateScene("bench"));
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect(0, 0, 4, 4));
    // 20 groups of 25 make 500 sprites. Group orders run from 20 down to 1, the reverse of
    // creation, so creation order is not already the sorted one.
    for (int g = 0; g < 20; ++g) {
        auto* group = world.CreateObject("group");
        group->AddComponent<SortingGroup>()->SetSortingOrder(20 - g);
        for (int i = 0; i < 25; ++i) {
            auto* r = world.CreateObject("sprite", group)->AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            // Scrambles the orders within a group: 0, 7, 3, 10, 6 and so on, repeating after 11
            // sprites. With 25 sprites over 11 values each order occurs two or three times, so
            // ties are part of the work.
            r->SetSortingOrder((i * 7) % 11);
        }
    }
    NullRenderer renderer;
    for (auto _ : state) {
        renderer.Render(world);
        benchmark::DoNotOptimize(renderer.LastFrame().data());
    }
}
BENCHMARK(BM_NullRendererOrder);

} // namespace
