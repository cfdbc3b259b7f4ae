// Loading every picture of the content pack: rasterising each SVG (with its sidecar) beside decoding the
// same rasters from PNG.
#include "engine/image/Texture2D.h"
#include "engine/storage/Folders.h"
#include "engine/ui/SvgImage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

// Times rasterising the SVG files under the content's Resources folder, then decoding PNGs made
// from those same rasters. The file list is gathered on the first call and kept for the whole run,
// so both benchmarks work through the same pictures in the same order.
const std::vector<std::filesystem::path>& PackSvgs() {
    static const std::vector<std::filesystem::path> files = [] {
        std::vector<std::filesystem::path> out;
        // The extension match is case-sensitive, so a name ending in ".SVG" is passed over. A
        // folder that can't be opened throws here.
        for (const auto& e : std::filesystem::recursive_directory_iterator(engine::Folders::Content() / "Resources"))
            if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
        return out;
    }();
    return files;
}

void BM_ContentPackRasteriseSvgs(benchmark::State& state) {
    std::size_t pixels = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the pixels of one pass and not a total that
        // grows with the iterations.
        pixels = 0;
        for (const auto& file : PackSvgs()) {
            auto texture = engine::LoadSvgTexture(file);
            pixels += static_cast<std::size_t>(texture->Width()) * texture->Height();
            benchmark::DoNotOptimize(texture);
        }
    }
    state.counters["pictures"] = static_cast<double>(PackSvgs().size());
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_ContentPackRasteriseSvgs)->Unit(benchmark::kMillisecond);

void BM_ContentPackDecodePngs(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> pngs;
    // Rasterising and encoding happen before the timed loop, and the PNGs stay in memory, so
    // decoding is timed without file reads.
    for (const auto& file : PackSvgs()) pngs.push_back(engine::LoadSvgTexture(file)->EncodeToPNG());
    std::size_t bytes = 0;
    for (auto& p : pngs) bytes += p.size();
    for (auto _ : state) {
        for (const auto& png : pngs) {
            auto texture = engine::Texture2D::Decode(png);
            benchmark::DoNotOptimize(texture);
        }
    }
    state.counters["pictures"] = static_cast<double>(pngs.size());
    state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContentPackDecodePngs)->Unit(benchmark::kMillisecond);

} // namespace
