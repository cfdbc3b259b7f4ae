// One frame of 100 scene state machines (10 states, one transition of 3 conditions each): waiting, and changing.
#include "engine/core/World.h"
#include "foundation/values/BoolValue.h"
#include "scripting/conditions/ValueConditions.h"
#include "scripting/statemachine/StateMachine.h"
#include "scripting/statemachine/StateTransitions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace ZestLib;

struct Scene {
    engine::ManualClock* clock;
    engine::World world;
    BoolValue* last = nullptr; // the third condition of every transition reads it

    explicit Scene(std::unique_ptr<engine::ManualClock> c) : clock(c.get()), world(std::move(c)) {}

    void Build(int machines, int states) {
        world.BeginDeferredAwake();
        auto* on = world.CreateObject("on")->AddComponent<BoolValue>();
        on->value = true;
        last = world.CreateObject("last")->AddComponent<BoolValue>();
        for (int m = 0; m < machines; ++m) {
            auto* machine = world.CreateObject("machine" + std::to_string(m))->AddComponent<StateMachine>();
            std::vector<MachineState*> all;
            for (int s = 0; s < states; ++s) all.push_back(world.CreateObject("s" + std::to_string(s), machine->Owner())->AddComponent<MachineState>());
            for (int s = 0; s < states; ++s) {
                auto* t = world.CreateObject("t", all[s]->Owner())->AddComponent<TargetStateTransition>();
                t->target = all[(s + 1) % states];
                for (BoolValue* v : {on, on, last}) world.CreateObject("c", t->Owner())->AddComponent<BoolValueCondition>()->target = v;
            }
            machine->newState = all[0];
        }
        world.EndDeferredAwake();
        Frame(); // starts and enters the first states
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        world.Step();
    }
};

void Run(benchmark::State& state, bool changing) {
    Scene scene(std::make_unique<engine::ManualClock>());
    scene.Build(100, 10);
    scene.last->value = changing;
    for (auto _ : state) scene.Frame();
    state.SetLabel(changing ? "every machine changes state each frame" : "every machine tests 3 conditions, none met");
}

void BM_StateMachinesWaiting(benchmark::State& state) { Run(state, false); }
void BM_StateMachinesChanging(benchmark::State& state) { Run(state, true); }

} // namespace

BENCHMARK(BM_StateMachinesWaiting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateMachinesChanging)->Unit(benchmark::kMicrosecond);
