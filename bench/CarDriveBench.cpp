// Time per physics step over 60 s of driving the preview car at the fixed step, beside the same bodies and
// joints standing without the car control.
#include "hub/car/CarControl.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Steps a car scene through 3600 frames of 1/60 s with the pointer held down, with the car's
// control component enabled or disabled by the argument. Each iteration builds and tears down its
// own world while the timer is paused, so only the frame loop is measured.
void BM_CarDrive(benchmark::State& state) {
    const bool withControl = state.range(0) != 0;
    engine::Screen::SetSize(1280, 720);
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto clock = std::make_unique<engine::ManualClock>();
        auto* manual = clock.get();
        auto world = std::make_unique<engine::World>(std::move(clock));
        auto input = std::make_unique<engine::InputSystem>(*world);
        world->LoadScene("Preview_Car");
        if (!withControl)
            if (auto* car = world->FindObject("LadyBug")) car->GetComponent<CarControl>()->SetEnabled(false);
        input->SetPointerPosition({1280 * 0.9f, 720 * 0.8f});
        input->SetPointerButton(0, true);
        state.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            manual->Advance(1.0 / 60.0);
            world->Step();
        }
        state.PauseTiming();
        // The count is worked out from the step length, not observed: a step of 0.02 s would give
        // 3000.
        steps += std::floor(60.0 / engine::Time::FixedDeltaTime());
        // The input system was built on a reference to the world, so it goes first.
        input.reset();
        world.reset();
        state.ResumeTiming();
    }
    // The rate is steps per second, and inverting it gives seconds per step: 3000 steps in 1.5 s
    // read as 0.0005.
    state.counters["seconds_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_CarDrive)->Arg(1)->Arg(0)->ArgName("control")->Unit(benchmark::kMillisecond);
