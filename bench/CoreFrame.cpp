// One frame of the world loop over many behaviours, and event raises.
#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times a world frame over many small behaviours, some of which also run a coroutine, and
// separately the raising of an event with several handlers. Each frame advances the manual clock
// and then steps the world.
class Spinner : public engine::Behaviour {
public:
    void Update() override { angle += engine::Time::DeltaTime() * 90.0f; }
    // One subtraction is enough at this frame time, as Update adds about 1.5 degrees: 361 becomes
    // 1.
    void LateUpdate() override { angle = angle > 360.0f ? angle - 360.0f : angle; }
    float angle = 0;
};

engine::Routine Ticker(int* ticks) {
    // The routine has no end of its own. It counts once per resume through a pointer, so the int
    // must outlive its last resume.
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

void BM_FrameOfBehaviours(benchmark::State& state) {
    auto clock = std::make_unique<engine::ManualClock>();
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    int ticks = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* o = world.CreateObject(std::to_string(i));
        auto* s = o->AddComponent<Spinner>();
        // Every tenth object gets a routine: 100 of them among 1000 objects.
        if (i % 10 == 0) s->StartRoutine(Ticker(&ticks));
    }
    for (auto _ : state) {
        manual->Advance(1.0 / 60.0);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameOfBehaviours)->Arg(1000)->Arg(10000);

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> e;
    int sum = 0;
    for (int i = 0; i < 16; ++i) e.Add([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

} // namespace
