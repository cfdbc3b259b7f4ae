// The UI event system's per-frame work: a pointer hovering over a screen of buttons and colliders.
#include "engine/core/World.h"
#include "engine/events/EventSystem.h"
#include "engine/events/GraphicRaycaster.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A grid of `count` image buttons and as many box colliders.
struct Screen {
    // The world must be built before the input system that takes it by reference. Members are
    // initialised in the order they are declared, so world has to stay declared above input.
    explicit Screen(int count) : world(std::make_unique<engine::ManualClock>()), input(world) {
        world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::Physics2DRaycaster::EnsureOn(*world.CreateObject("Camera"));
        for (int i = 0; i < count; ++i) {
            // Twenty to a row, 50 units apart: i = 45 is column 5 of row 2, giving x = 250 and y =
            // 100.
            const float x = static_cast<float>(i % 20) * 50, y = static_cast<float>(i / 20) * 50;
            auto* o = world.CreateObject("button", canvas);
            auto* rt = o->AddComponent<engine::RectTransform>();
            rt->SetSizeDelta({40, 40});
            rt->SetPosition({x + 20, y + 20, 0});
            o->AddComponent<engine::Image>();
            o->AddComponent<engine::Button>();
            auto* body = world.CreateObject("body");
            // The colliders stand well away from the buttons: with 200 of each, button positions
            // end at y = 470 and these begin at 1000.
            body->GetTransform()->SetPosition({x + 20, y + 1000, 0});
            body->AddComponent<engine::BoxCollider2D>()->SetSize({40, 40});
        }
    }
    engine::World world;
    engine::InputSystem input;
};

void BM_HoverFrame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    // The cast holds only because Screen constructs its world with a ManualClock.
    auto& clock = static_cast<engine::ManualClock&>(s.world.Clock());
    float x = 0;
    for (auto _ : state) {
        // The pointer moves 7 units a frame up to 903, then returns to 0, crossing buttons and the
        // gaps between them.
        x = x > 900 ? 0 : x + 7;
        s.input.SetPointerPosition({x, 60});
        clock.Advance(1.0 / 60);
        s.world.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HoverFrame)->Arg(50)->Arg(200);

} // namespace
