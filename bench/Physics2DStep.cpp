// Time per physics step: 200 dynamic bodies falling onto and settling on a long chain ground.
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Times 60 physics steps from the moment the bodies are let go, so falling, landing and settling
// all count. Every iteration needs a newly built world, since the bodies have moved by the end of
// the last one. Building and destroying it happen while the timer is paused.
constexpr int kBodies = 200;
constexpr int kSteps = 60;

void BuildScene(World& world) {
    SceneObject* ground = world.CreateObject("ground");
    std::vector<Vector2> points;
    // 121 points half a unit apart, from x = -30 to x = 30, on a wave 0.3 high.
    for (int i = 0; i <= 120; ++i) points.push_back({i * 0.5f - 30, 0.3f * std::sin(i * 0.4f)});
    ground->AddComponent<EdgeCollider2D>()->SetPoints(std::move(points));
    for (int i = 0; i < kBodies; ++i) {
        SceneObject* o = world.CreateObject("body");
        // Five rows of 40, 1.2 apart: body 45 starts at (-18, 2.7). The rows span -24 to 22.8,
        // inside the ends of the ground.
        o->GetTransform()->SetPosition({(i % 40) * 1.2f - 24, 1.5f + (i / 40) * 1.2f, 0});
        // Circles and boxes alternate. Both are 0.9 wide, which leaves a gap of 0.3 between
        // neighbours at the start.
        if (i % 2) o->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
        else o->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
        o->AddComponent<Rigidbody2D>();
    }
}

void Physics2DStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(std::make_unique<ManualClock>());
        BuildScene(*world);
        PhysicsWorld2D* physics = PhysicsWorld2D::Find(world.get());
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) physics->Step(0.02f);
        state.PauseTiming();
        // Destroyed here and not at the end of the scope, where the timer would be running again.
        world.reset();
        state.ResumeTiming();
    }
    // The rate is steps per second of measured time, and kInvert turns it into seconds per step.
    state.counters["seconds_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Physics2DStep)->Unit(benchmark::kMillisecond);
