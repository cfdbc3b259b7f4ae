// Flood fills of a painting: one large region by our scanline fill, by the literal queue fill (and by
// OpenCV's fill when it is installed), and one step of the gradual fill with the bytes it uploads.
#include "reading/painting/FloodFillByTime.h"
#include "reading/painting/PaintingMasks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#ifdef ZS_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <random>

namespace {

using engine::Color32;
constexpr int kSide = 2048;
constexpr Color32 kFill{220, 40, 40, 255};

/// A page of outlines whose largest region holds most of the picture; the seed lies in it.
const std::vector<Color32>& Page() {
    static const std::vector<Color32> page = [] {
        std::mt19937 rng(2048);
        return painting_test::Outlines(kSide, kSide, 4, rng);
    }();
    return page;
}

std::pair<int, int> Seed() {
    // The first white pixel from the centre outwards along the row.
    const auto& page = Page();
    for (int x = kSide / 2; x < kSide; ++x)
        if (page[static_cast<std::size_t>(kSide / 2) * kSide + x] == painting_test::kWhite) return {x, kSide / 2};
    return {0, 0};
}

void BM_FloodFillScanline(benchmark::State& state) {
    const auto [x, y] = Seed();
    std::vector<Color32> pixels;
    std::size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Page();
        state.ResumeTiming();
        filled = TextureExtension::FloodFillBorder({pixels, kSide, kSide}, x, y, kFill);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels"] = static_cast<double>(filled);
}
BENCHMARK(BM_FloodFillScanline)->Unit(benchmark::kMillisecond);

void BM_FloodFillQueue(benchmark::State& state) {
    const auto [x, y] = Seed();
    std::vector<Color32> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Page();
        state.ResumeTiming();
        painting_test::QueueBorderFill(pixels, kSide, kSide, x, y, kFill);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FloodFillQueue)->Unit(benchmark::kMillisecond);

#ifdef ZS_HAVE_OPENCV
// 4-connected, the black pixels as its mask, every other pixel joining the region; the mask is made
// outside the timing, so this times the fill alone.
void BM_FloodFillOpenCV(benchmark::State& state) {
    const auto [x, y] = Seed();
    const auto& page = Page();
    cv::Mat blackMask(kSide + 2, kSide + 2, CV_8UC1, cv::Scalar(1));
    for (int py = 0; py < kSide; ++py)
        for (int px = 0; px < kSide; ++px)
            blackMask.at<std::uint8_t>(py + 1, px + 1) = TextureExtension::IsBlack(page[static_cast<std::size_t>(py) * kSide + px]) ? 1 : 0;
    cv::Mat image(kSide, kSide, CV_8UC3), mask;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        image.setTo(cv::Scalar(255, 255, 255));
        blackMask.copyTo(mask);
        state.ResumeTiming();
        filled = cv::floodFill(image, mask, cv::Point(x, y), cv::Scalar(kFill.b, kFill.g, kFill.r), nullptr, cv::Scalar::all(255),
                               cv::Scalar::all(255), 4);
        benchmark::DoNotOptimize(image.data);
    }
    state.counters["pixels"] = filled;
}
BENCHMARK(BM_FloodFillOpenCV)->Unit(benchmark::kMillisecond);
#endif

// One frame of the gradual fill of a 1024 x 1024 page at speed 1000 (the fill restarts when it ends):
// its time, and the bytes its uploads carry against uploading the whole texture each step.
void BM_GradualFillStep(benchmark::State& state) {
    constexpr int side = 1024;
    engine::World world(std::make_unique<engine::ManualClock>());
    std::mt19937 rng(1024);
    const auto page = painting_test::Outlines(side, side, 6, rng);
    auto texture = std::make_shared<engine::Texture2D>(side, side);
    texture->SetPixels32(page);
    auto* board = world.CreateObject("Board")->AddComponent<engine::SpriteRenderer>();
    board->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, side, side), {0, 0}, 1));
    auto* fill = board->Owner()->AddComponent<FloodFillByTime>();
    fill->PaintingBoard = board;
    fill->speed = static_cast<int>(state.range(0));
    fill->SetColor(engine::Color(kFill));
    world.Step();
    int seedX = side / 2;
    while (painting_test::kWhite != page[static_cast<std::size_t>(side / 2) * side + seedX]) ++seedX;

    double boxBytes = 0, steps = 0;
    for (auto _ : state) {
        if (fill->ColorEditable()) {
            state.PauseTiming();
            texture->SetPixels32(page);
            texture->TakePendingUpload();
            fill->FloodFillAt({seedX + 0.2f, side / 2 + 0.2f, 0});
            state.ResumeTiming();
        }
        world.Step();
        const engine::RectInt box = texture->TakePendingUpload();
        boxBytes += 4.0 * box.width * box.height;
        ++steps;
    }
    state.counters["boxBytesPerStep"] = boxBytes / steps;
    state.counters["wholeBytesPerStep"] = 4.0 * side * side;
}
BENCHMARK(BM_GradualFillStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
