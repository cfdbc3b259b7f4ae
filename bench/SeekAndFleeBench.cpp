// 500 steering flyers (each seeking a target with a threat near its path) stepped in a world frame, beside
// the same steering arithmetic over plain arrays.
#include "behaviours/movement/SeekAndFlee.h"

#include "engine/core/World.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFlyers = 500;
constexpr float kFrame = 1.0f / 60;

struct Flock {
    Flock() {
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        world = std::make_unique<engine::World>(std::move(owned));
        for (int i = 0; i < kFlyers; ++i) {
            const float y = static_cast<float>(i % 25);
            auto* target = world->CreateObject("target");
            target->GetTransform()->SetPosition({1e6f, y, 0}); // far: they never arrive
            auto* threat = world->CreateObject("threat");
            threat->GetTransform()->SetPosition({5, y - 0.3f, 0});
            auto* flyer = world->CreateObject("flyer");
            flyer->GetTransform()->SetPosition({0, y, 0});
            auto* seek = flyer->AddComponent<SeekAndFlee>();
            seek->seekTarget = target->GetTransform();
            seek->fleeTarget = threat->GetTransform();
            seek->fleeRange = 1;
        }
        Frame(); // pending Starts
    }
    void Frame() {
        clock->Advance(kFrame);
        world->Step();
    }
    engine::ManualClock* clock;
    std::unique_ptr<engine::World> world;
};

void BM_SeekAndFlee500Flyers(benchmark::State& state) {
    Flock flock;
    for (auto _ : state)
        flock.Frame();
    state.SetItemsProcessed(state.iterations() * kFlyers);
}
BENCHMARK(BM_SeekAndFlee500Flyers);

// The component's steering step on plain positions, without the world, transforms or handles.
void BM_PlainLoop500Flyers(benchmark::State& state) {
    struct Flyer {
        engine::Vector2 position, velocity, seek, threat;
    };
    std::vector<Flyer> flyers;
    for (int i = 0; i < kFlyers; ++i) {
        const float y = static_cast<float>(i % 25);
        flyers.push_back({{0, y}, {}, {1e6f, y}, {5, y - 0.3f}});
    }
    Tessel::Tidbits::SeekAndFlee rules; // not in a world: its rates and ranges only
    rules.fleeRange = 1;
    for (auto _ : state)
        for (Flyer& f : flyers) {
            rules.Steer(f.position, f.velocity, &f.seek, &f.threat, kFrame);
            benchmark::DoNotOptimize(f.position);
        }
    state.SetItemsProcessed(state.iterations() * kFlyers);
}
BENCHMARK(BM_PlainLoop500Flyers);

} // namespace
