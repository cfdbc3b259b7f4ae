// 1000 running move tweens stepped once a frame, beside a plain loop doing the same interpolations.
#include "engine/core/World.h"
#include "engine/transform/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTweens = 1000;
// Seconds per step; at this rate a tween of kLong would need about 60 billion steps to finish.
constexpr float kFrame = 1.0f / 60;
constexpr float kLong = 1e9f; // never ends within the run

// Gives each object its own start, x from 0 to 999, so the moves all differ. The world creates the
// objects; the vector only keeps pointers to them for the benchmarks.
struct Movers {
    Movers() {
        for (int i = 0; i < kTweens; ++i) {
            auto* o = world.CreateObject("mover");
            o->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
            objects.push_back(o);
        }
    }
    engine::World world;
    std::vector<engine::SceneObject*> objects;
};

void BM_TweenRunnerStep1000Moves(benchmark::State& state) {
    Movers m;
    auto& runner = engine::TweenRunner::Of(m.world);
    for (auto* o : m.objects) runner.Move(o, {0, 10, 0}, kLong).SetEase(engine::TweenEase::QuadInOut);
    runner.Step(kFrame, kFrame); // starts them (reads the start positions)
    // Steps the runner directly and not through the world, so no other frame work is timed.
    for (auto _ : state) runner.Step(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenRunnerStep1000Moves);

void BM_PlainLoop1000Moves(benchmark::State& state) {
    Movers m;
    struct Move {
        engine::Transform* transform;
        engine::Vector3 from, to;
        float elapsed = 0;
    };
    std::vector<Move> moves;
    // The start position is read here, once, as the runner reads it in its first step. `elapsed`
    // is left out of the list and keeps its default of 0.
    for (auto* o : m.objects) moves.push_back({o->GetTransform(), o->GetTransform()->Position(), {0, 10, 0}});
    for (auto _ : state)
        for (auto& mv : moves) {
            mv.elapsed += kFrame;
            const float p = engine::EvaluateEase(engine::TweenEase::QuadInOut, mv.elapsed / kLong);
            // Interpolates from the stored start, not from the current position, so rounding does
            // not build up. Mover 500 goes from (500, 0, 0) to (0, 10, 0); an eased value of 0.5
            // would put it at (250, 5, 0).
            mv.transform->SetPosition(mv.from + (mv.to - mv.from) * p);
        }
    // Counts 1000 items per iteration, as the runner benchmark does, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoop1000Moves);

} // namespace
