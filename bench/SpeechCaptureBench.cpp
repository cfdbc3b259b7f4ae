// Microphone capture cost: one 1024-sample slice read at 16 kHz from a 16 kHz and a 48 kHz recording
// (whole-ring copy, low-pass, nearest-sample resampling) beside a plain copy of 1024 samples, and a whole
// capture frame taking one slice (the fake microphone's recording not timed), with the heap allocations
// each makes once warm.
#include "engine/core/World.h"
#include "engine/microphone/FakeMicrophone.h"
#include "speech/capture/AudioCaptureBase.h"
#include "speech/capture/AudioInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counting the heap: the sanitizers bring their own allocator, so only plain builds count.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<long long> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#define ZS_COUNT_ALLOCATIONS 1
#endif

/// Heap allocations so far in this program; -1 where they are not counted (the other benchmarks read it too).
long long BenchHeapAllocations() {
#ifdef ZS_COUNT_ALLOCATIONS
    return allocations.load(std::memory_order_relaxed);
#else
    return -1;
#endif
}

namespace {

long long Allocations() {
    return BenchHeapAllocations();
}

void Report(benchmark::State& state, long long before) {
    if (before < 0) return;
    state.counters["allocs_per_slice"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

/// A fake microphone as the current one, recording a tone, put back when it goes.
struct ToneMicrophone {
    engine::FakeMicrophone* mic;
    explicit ToneMicrophone(int rate) {
        auto fake = std::make_unique<engine::FakeMicrophone>();
        mic = fake.get();
        mic->AddDevice("Bench", {rate, rate});
        mic->SetSignal([rate](std::int64_t f) { return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(f) / static_cast<float>(rate)); });
        engine::SetCurrentMicrophone(std::move(fake));
    }
    ~ToneMicrophone() { engine::SetCurrentMicrophone(nullptr); }
};

void SliceRead(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    ToneMicrophone tone(rate);
    ZestLib::AudioInput input("Bench", rate);
    tone.mic->Advance("Bench", rate + rate / 2);
    std::vector<float> slice(1024);
    input.GetBuffer(slice, input.GetPosition() - 1024); // warm: the scratch array exists
    const long long before = Allocations();
    for (auto _ : state) {
        input.GetBuffer(slice, input.GetPosition() - 1024);
        benchmark::DoNotOptimize(slice.data());
    }
    Report(state, before);
}
BENCHMARK(SliceRead)->Arg(16000)->Arg(48000)->Unit(benchmark::kMicrosecond);

void PlainCopy1024(benchmark::State& state) {
    std::vector<float> ring(16000, 0.25f);
    std::vector<float> slice(1024);
    int at = 0;
    for (auto _ : state) {
        std::copy_n(ring.begin() + at, 1024, slice.begin());
        at = (at + 1024) % (16000 - 1024);
        benchmark::DoNotOptimize(slice.data());
    }
}
BENCHMARK(PlainCopy1024)->Unit(benchmark::kMicrosecond);

/// One frame of a running capture in which the microphone delivered a slice's worth of frames.
void CaptureSliceFrame(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    ToneMicrophone tone(rate);
    auto clock = std::make_unique<engine::ManualClock>();
    auto* manual = clock.get();
    {
        engine::World world(std::move(clock));
        auto* object = world.CreateObject("Capture");
        object->SetActive(false);
        auto* capture = object->AddComponent<ZestLib::AudioCaptureBase>();
        capture->deviceName = "Bench"; // before the warm-up at wake
        object->SetActive(true);
        const int perSlice = rate * 1024 / 16000;
        for (int i = 0; i < 3; ++i) {
            tone.mic->Advance("Bench", perSlice);
            manual->Advance(0.064);
            world.Step();
        }
        capture->Begin();
        if (!capture->IsRunning()) state.SkipWithError("the capture did not start");
        const long long before = Allocations();
        for (auto _ : state) {
            state.PauseTiming();
            tone.mic->Advance("Bench", perSlice);
            manual->Advance(0.064);
            state.ResumeTiming();
            world.Step();
        }
        Report(state, before);
        state.counters["running"] = capture->IsRunning() ? 1 : 0;
    }
}
BENCHMARK(CaptureSliceFrame)->Arg(16000)->Arg(48000)->Unit(benchmark::kMicrosecond);

} // namespace
