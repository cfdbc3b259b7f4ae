// Painting: a 100-stamp brush stroke on the canvas beside a plain loop of the same discs, and the PNG
// of a full painting as it is saved (with its size).
#include "reading/painting/PaintingMasks.h"
#include "reading/painting/PaintingPng.h"
#include "reading/painting/TextureExtension.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/image/Texture2D.h"
#include "engine/painting/PaintingCanvas.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using engine::Color32;
// Sets the cost of a canvas brush stroke beside a bare loop that fills the same discs, and
// separately times the PNG encoding of a filled drawing. The stroke and the loop share the size
// and end points below and both report 99 items an iteration, so their rates per disc can be
// compared directly.
constexpr int kW = 1024, kH = 768;
constexpr float kSize = 40;
// Discs a quarter of the diameter apart: 99 steps after the first stamp.
constexpr float kFrom = 12, kTo = kFrom + 99 * kSize / 4;

void BM_PaintingBrushStroke(benchmark::State& state) {
    engine::World world(std::make_unique<engine::ManualClock>());
    auto* canvas = world.CreateObject("Canvas")->AddComponent<engine::PaintingCanvas>();
    canvas->SetBrushSize(kSize);
    canvas->SetPaintColor({200, 30, 30, 255});
    for (auto _ : state) {
        state.PauseTiming();
        // The first stamp belongs to the start of the stroke and is left untimed, which is why 99
        // discs are counted and not 100.
        canvas->BeginStroke({kFrom, 384});
        state.ResumeTiming();
        canvas->ContinueStroke({kTo, 384});
        canvas->EndStroke();
        benchmark::DoNotOptimize(canvas->Paint().data());
    }
    // Has to stay equal to the number of steps between kFrom and kTo.
    state.SetItemsProcessed(state.iterations() * 99);
}
BENCHMARK(BM_PaintingBrushStroke)->Unit(benchmark::kMicrosecond);

void BM_PlainDiscLoop(benchmark::State& state) {
    std::vector<Color32> pixels(static_cast<std::size_t>(kW) * kH, painting_test::kWhite);
    const Color32 red{200, 30, 30, 255};
    // Comparing squared distances spares a square root for each pixel.
    const float r = kSize / 2, r2 = r * r;
    for (auto _ : state) {
        for (int s = 1; s <= 99; ++s) {
            // Starts at s = 1 to match the stroke without its first stamp. Centres run from 22 to
            // 1002 and the radius is 20, so x stays within 2 to 1022 and y within 364 to 404. The
            // writes below have no bounds check and depend on this, so recheck it when changing
            // the size or the end points.
            const float cx = kFrom + s * kSize / 4, cy = 384;
            for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
                for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                    // The half moves the test to the middle of the pixel: with cx = 22, pixel 22
                    // is 0.5 away and so is pixel 21.
                    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    if (dx * dx + dy * dy <= r2) pixels[static_cast<std::size_t>(y) * kW + x] = red;
                }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 99);
}
BENCHMARK(BM_PlainDiscLoop)->Unit(benchmark::kMicrosecond);

void BM_PaintingPngEncode(benchmark::State& state) {
    // Outlines with a few areas filled, as a finished painting looks.
    std::mt19937 rng(1024);
    auto pixels = painting_test::Outlines(kW, kH, 12, rng);
    const Color32 colours[] = {{229, 57, 53, 255}, {30, 136, 229, 255}, {253, 216, 53, 255}, {67, 160, 71, 255}};
    std::uniform_int_distribution<int> px(0, kW - 1), py(0, kH - 1);
    // Forty fills from random points, cycling through the four colours. Two points may fall in the
    // same area.
    for (int i = 0; i < 40; ++i) TextureExtension::FloodFillBorder(PixelSpan{pixels, kW, kH}, px(rng), py(rng), colours[i % 4]);
    engine::Texture2D painting(kW, kH);
    painting.SetPixels32(pixels);
    std::size_t bytes = 0;
    // The size is kept from the last encoding only; the painting does not change between
    // iterations.
    for (auto _ : state) bytes = PaintingPng::EncodeToFit(painting, 1000000).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PaintingPngEncode)->Unit(benchmark::kMillisecond);

} // namespace
