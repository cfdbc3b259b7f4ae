// A frame with a field of Clickables under a pointer that is held and moving (each measures the press's
// travel; the mouse messages pick the collider under the pointer), beside the 2D raycaster's own query.
#include "widgets/clickables/Clickable.h"

#include "engine/core/World.h"
#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// `count` clickable boxes in rows of 20, 50 units apart; no camera, so screen points are world points.
struct Field {
    explicit Field(int count) : world(std::make_unique<engine::ManualClock>()), input(world) {
        world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        raycaster = engine::Physics2DRaycaster::EnsureOn(*world.CreateObject("Camera"));
        for (int i = 0; i < count; ++i) {
            auto* o = world.CreateObject("clickable");
            o->GetTransform()->SetPosition({static_cast<float>(i % 20) * 50 + 20, static_cast<float>(i / 20) * 50 + 20, 0});
            o->AddComponent<engine::BoxCollider2D>()->SetSize({40, 40});
            o->AddComponent<ZestLib::Clickable>();
        }
        input.SetPointerPosition({0, 20});
        input.SetPointerButton(0, true);
        Step();
    }
    void Step() {
        static_cast<engine::ManualClock&>(world.Clock()).Advance(1.0 / 60);
        world.Step();
    }
    engine::World world;
    engine::InputSystem input;
    engine::Physics2DRaycaster* raycaster = nullptr;
};

void BM_ClickablesFrame(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 900 ? 0 : x + 7;
        f.input.SetPointerPosition({x, 20});
        f.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickablesFrame)->Arg(200);

void BM_Physics2DRaycasterQuery(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    engine::PointerEventData data;
    std::vector<engine::RaycastResult> results;
    float x = 0;
    for (auto _ : state) {
        x = x > 900 ? 0 : x + 7;
        data.position = {x, 20};
        results.clear();
        f.raycaster->Raycast(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Physics2DRaycasterQuery)->Arg(200);

} // namespace
