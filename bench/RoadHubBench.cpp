// Frames of the road preview over 60 s of driving (the track scrolling and dressed, the car under a held
// finger, the follow and zoom cameras, the road menu's clock), beside frames of an empty world.
#include "hub/car/CarControl.h"
#include "hub/road/RoadMenuLogic.h"
#include "hub/track/EnvironmentConfig.h"
#include "hub/track/EnvironmentData.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFrames = 60 * 60;

void BM_RoadHubFrame(benchmark::State& state) {
    const bool hub = state.range(0) != 0;
    engine::Debug::SetEcho(false);
    engine::Screen::SetSize(1280, 720);
    ZestLib::PhysicsSettingsStartUp::Load();
    double frames = 0;
    float driven = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::InitState(64);
        auto clock = std::make_unique<engine::ManualClock>();
        auto* manual = clock.get();
        auto world = std::make_unique<engine::World>(std::move(clock));
        auto input = std::make_unique<engine::InputSystem>(*world);
        InfiniteMap::RoadMenuLogic* road = nullptr;
        if (hub) {
            world->LoadScene("Preview_Road");
            manual->Advance(1.0 / 60.0);
            world->Step();
            // A clear road, so the car drives the whole minute rather than waiting at a cone.
            EnvironmentData::Instance()->Config()->MaxObstacleItems = 0;
            road = world->FindObjectOfType<InfiniteMap::RoadMenuLogic>();
            input->SetPointerPosition({1280 * 0.95f, 720 * 0.5f});
            input->SetPointerButton(0, true);
        }
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            // Driving on past the lesson building's time: the clock is the menu's whole per-frame work then.
            if (road) road->elapsedTime = 0;
            manual->Advance(1.0 / 60.0);
            world->Step();
        }
        state.PauseTiming();
        frames += kFrames;
        if (road)
            if (CarControl* car = road->CurrentCar()) driven = car->Owner()->GetTransform()->Position().x;
        input.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["car_x"] = driven;
    state.counters["seconds_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RoadHubFrame)->Arg(1)->Arg(0)->ArgName("hub")->Unit(benchmark::kMillisecond)->Iterations(3);
