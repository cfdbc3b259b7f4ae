// End-of-speech detection cost: GetResult with 235 slices held, as it runs after every slice near the 15 s
// limit, beside one plain pass over the same peaks, with the heap allocations each evaluation makes.
#include "speech/detection/SpeechDetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

long long BenchHeapAllocations();

namespace {

constexpr int kSlices = 235;

/// Quiet and loud runs, as a child speaking with short pauses.
std::vector<float> Peaks() {
    std::vector<float> peaks(kSlices);
    for (int i = 0; i < kSlices; ++i) peaks[static_cast<std::size_t>(i)] = (i % 10) < 6 ? 0.45f + 0.001f * (i % 7) : 0.02f;
    return peaks;
}

void DetectorGetResult(benchmark::State& state) {
    const auto peaks = Peaks();
    ZestLib::SpeechDetectorConfiguration config;
    config.speechTimeout = 100; // held, never accepted
    config.quietTimeout = 100;
    ZestLib::SpeechDetector detector(config);
    detector.Begin();
    const std::vector<float> slice(1024, 0.1f);
    for (float p : peaks) detector.AddSlice(slice, p);
    benchmark::DoNotOptimize(detector.GetResult());
    const long long before = BenchHeapAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(detector.GetResult());
    if (before >= 0)
        state.counters["allocs_per_slice"] = static_cast<double>(BenchHeapAllocations() - before) /
                                             static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(DetectorGetResult);

void PlainPassOverPeaks(benchmark::State& state) {
    const auto peaks = Peaks();
    for (auto _ : state) {
        int loud = 0;
        for (float p : peaks) loud += p >= 0.25f;
        benchmark::DoNotOptimize(loud);
    }
}
BENCHMARK(PlainPassOverPeaks);

} // namespace
