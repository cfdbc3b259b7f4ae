// The sprite shatter on a 512 x 512 picture beside the bare nearest-seed loop over the same pixels, and a
// frame of 500 procedural position animations.
#include "behaviours/animation/PositionAnim.h"
#include "behaviours/animation/SplitSprite.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Times three workloads: shattering a sprite through a component in a stepped world, a plain
// nearest-seed search over as many pixels, and frames of a world of animated objects. The shatter
// and the search share this picture side and take the cell count as their argument, so their times
// can be read side by side. The two world benchmarks move their clock by 1/60 s before each Step.
constexpr int kSide = 512;

/// The peak resident memory of one run of `work` in a forked child: the pages the child touches (what it
/// allocates and the inherited pages it reads or writes), not the rest of this process.
template <class F>
double PeakMegabytesOf(F&& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited, which belong to the parent.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // A failed fork returns before wait4, which would take a pid of -1 to mean any child. wait4
    // reports the usage of this one child, so the parent's own peak doesn't enter the figure.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 MB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SplitSprite512(benchmark::State& state) {
    auto clock = std::make_unique<engine::ManualClock>();
    // The pointer is taken before ownership moves into the world, and stays usable only as long as
    // the world keeps that clock.
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    auto texture = std::make_shared<engine::Texture2D>(kSide, kSide);
    texture->Fill(engine::Color::White());
    auto* object = world.CreateObject("Picture");
    object->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create(texture, {0, 0, kSide, kSide}));
    auto* split = object->AddComponent<Tessel::Tidbits::SplitSprite>();
    split->CellsToCreate = static_cast<int>(state.range(0));
    manual->Advance(1.0 / 60.0);
    world.Step();
    engine::Random::InitState(5);
    for (auto _ : state) {
        split->DoSplit();
        // Clearing up is untimed: the picture's children are destroyed and a frame is stepped, so
        // that pieces don't pile up from one split to the next.
        state.PauseTiming();
        world.DestroyChildren(object);
        manual->Advance(1.0 / 60.0);
        world.Step();
        state.ResumeTiming();
    }
    // Measured once, after the timed loop. The split runs in the forked child, so this process's
    // world is left as it was.
    state.counters["peak_MB"] = PeakMegabytesOf([&] { split->DoSplit(); });
}
BENCHMARK(BM_SplitSprite512)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_NearestSeedLoop512(benchmark::State& state) {
    engine::RandomSource random(5);
    std::vector<engine::Vector2Int> seeds(static_cast<std::size_t>(state.range(0)));
    for (auto& s : seeds) s = {random.Range(0, kSide), random.Range(0, kSide)};
    std::vector<std::int32_t> owner(static_cast<std::size_t>(kSide) * kSide);
    for (auto _ : state) {
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                std::int32_t nearest = 0;
                std::int64_t best = std::numeric_limits<std::int64_t>::max();
                for (std::size_t s = 0; s < seeds.size(); ++s) {
                    const std::int64_t dx = seeds[s].x - x, dy = seeds[s].y - y;
                    const std::int64_t d = dx * dx + dy * dy;
                    // The strict comparison gives a tie to the lower index: for pixel (10, 10),
                    // seeds (7, 14) and (13, 6) both score 25, and the earlier one stays.
                    if (d < best) best = d, nearest = static_cast<std::int32_t>(s);
                }
                // Stored row by row, so (3, 2) lands at 3 + 2 * 512 = 1027. With x as the outer
                // loop, successive writes are 512 entries apart.
                owner[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * kSide] = nearest;
            }
        benchmark::DoNotOptimize(owner.data());
    }
}
BENCHMARK(BM_NearestSeedLoop512)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Frame500PositionAnims(benchmark::State& state) {
    auto clock = std::make_unique<engine::ManualClock>();
    auto* manual = clock.get();
    engine::World world(std::move(clock));
    for (int i = 0; i < 500; ++i) {
        auto* anim = world.CreateObject("Swimmer")->AddComponent<Tessel::Tidbits::PositionAnim>();
        anim->type = i % 2 ? Tessel::Tidbits::AnimType::Wiggle : Tessel::Tidbits::AnimType::Swing;
        anim->animateRelativeToOriginalPosition = true;
        anim->xMin = anim->yMin = -1;
        anim->xMax = anim->yMax = 1;
        anim->xSpeed = anim->ySpeed = 2;
    }
    for (auto _ : state) {
        manual->Advance(1.0 / 60.0);
        world.Step();
    }
    // An item is one animation, not one frame, so the reported rate is animations per second.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500PositionAnims)->Unit(benchmark::kMicrosecond);

} // namespace
