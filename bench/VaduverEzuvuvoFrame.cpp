// Frames of the jumping game with five blocks down and the grass of four landings, beside frames of the
// same world with the bare 3D physics alone (the floor, five blocks and the character, no game).
#include "activities/vaduverezuvuvo/VaduverEzuvuvoLogic.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Frames timed in one iteration: 10 seconds of game time at 60 frames per second.
constexpr int kFrames = 600;

// Each iteration builds a new world, lets it settle, times kFrames steps and destroys the world.
// Setup and teardown run with the timer paused; the argument picks the game (1) or the bare
// physics (0).
void BM_VaduverEzuvuvoFrame(benchmark::State& state) {
    const bool game = state.range(0) != 0;
    engine::Debug::SetEcho(false);
    engine::Screen::SetSize(1280, 720);
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Seeded again for each iteration, so every new world starts from the same random
        // sequence.
        engine::Random::InitState(88);
        auto clock = std::make_unique<engine::ManualClock>();
        auto* manual = clock.get();
        auto world = std::make_unique<engine::World>(std::move(clock));
        auto step = [&] {
            manual->Advance(1.0 / 60.0);
            world->Step();
        };
        if (game) {
            engine::scene::InstantiateTemplate(*world, "VaduverEzuvuvo", nullptr);
            step();
            auto* logic = world->FindObjectOfType<VaduverEzuvuvoLogic>();
            // back() needs at least one spawned block, so a step runs before this. The list is
            // read again on each pass, so each landing is reported on the block that is last at
            // that moment.
            for (int i = 0; i < 4; ++i) logic->CharacterLanded(logic->SpawnedBlocks().back().Get(), false);
        } else {
            auto* floor = world->CreateObject("Floor");
            // The floor is 1 high and centred at y -0.5, so its top lies at y 0. It spans x -100
            // to 140, well past the last box at 13.75.
            floor->GetTransform()->SetPosition({20, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->SetSize({240, 1, 240});
            for (int i = 0; i <= 5; ++i) {
                auto* box = world->CreateObject(i == 5 ? "Character" : "Block");
                box->GetTransform()->SetPosition({i * 2.75f, 0.5f, 0});
                box->AddComponent<engine::BoxCollider>();
                box->AddComponent<engine::Rigidbody>();
            }
        }
        for (int i = 0; i < 120; ++i) step(); // the blocks fall into place
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) step();
        state.PauseTiming();
        frames += kFrames;
        // The world is destroyed while the timer is still paused. The timer must run again before
        // the iteration ends, because the next one opens by pausing it.
        world.reset();
        state.ResumeTiming();
    }
    // A rate divides the frames by the measured time and kInvert turns that round: 600 frames in
    // 0.3 s give 0.0005 seconds per frame.
    state.counters["seconds_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_VaduverEzuvuvoFrame)->Arg(0)->Arg(1)->ArgNames({"game"})->Unit(benchmark::kMillisecond);
