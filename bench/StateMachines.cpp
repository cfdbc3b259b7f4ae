// One frame of 100 scene state machines (10 states, one transition of 3 conditions each): waiting, and changing,
// beside the same machines written directly in C++ as behaviours of the same world.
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

// Holds a world of wired state machines together with the clock that drives it. Build makes the
// objects and runs their first frame, Run then sets the value behind `last`, and Frame is what the
// benchmark loop repeats.
struct Scene {
    engine::ManualClock* clock;
    engine::World world;
    BoolValue* last = nullptr; // the third condition of every transition reads it

    // The raw clock pointer is read before the unique_ptr is moved into the world. Members
    // initialise in declaration order, so `clock` has to stay declared above `world`; the other
    // way round it would be taken from an emptied pointer.
    explicit Scene(std::unique_ptr<engine::ManualClock> c) : clock(c.get()), world(std::move(c)) {}

    // Every state is a child object of its machine, every transition a child of its state and
    // every condition a child of its transition. With 100 machines of 10 states that makes 1000
    // transitions and 3000 conditions, all reading the same two BoolValues. The links between them
    // are filled in before EndDeferredAwake.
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
                // The states form a ring: with 10 of them, state 8 leads to 9 and 9 back to 0, so
                // a changing machine never reaches a last state.
                t->target = all[(s + 1) % states];
                // Two of the three conditions read `on`, which stays true, so `last` alone decides
                // whether a transition is met, for all machines at once.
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
    // Written after Build, whose closing frame has already run, so the first measured frame is the
    // first to see this value.
    scene.last->value = changing;
    for (auto _ : state) scene.Frame();
    state.SetLabel(changing ? "every machine changes state each frame" : "every machine tests 3 conditions, none met");
}

void BM_StateMachinesWaiting(benchmark::State& state) { Run(state, false); }
void BM_StateMachinesChanging(benchmark::State& state) { Run(state, true); }

// A machine by hand: its states are numbers, its conditions three flags, and entering a state tells it.
class DirectMachine : public engine::Behaviour {
public:
    static constexpr int kStates = 10;
    // Points at flags owned by the caller. Update dereferences all three, so they must be set
    // before the first step and outlive the last one.
    const bool* conditions[3] = {};
    int state = 0;
    int entered = 0;

protected:
    void Update() override {
        // Stops at the first false flag. In the waiting case only the third is false, so all three
        // are still read every frame.
        for (const bool* c : conditions)
            if (!*c) return;
        state = (state + 1) % kStates;
        Entered();
    }
    virtual void Entered() { ++entered; }
};

// Mirrors Run with one component per machine in place of the object tree. The flag pointers are
// set right after AddComponent, before any step can call Update.
void RunDirect(benchmark::State& state, bool changing) {
    engine::ManualClock* clock = nullptr;
    auto made = std::make_unique<engine::ManualClock>();
    clock = made.get();
    engine::World world(std::move(made));
    bool on = true, last = changing;
    for (int m = 0; m < 100; ++m) {
        auto* machine = world.CreateObject("machine" + std::to_string(m))->AddComponent<DirectMachine>();
        machine->conditions[0] = machine->conditions[1] = &on;
        machine->conditions[2] = &last;
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        world.Step();
    }
}

void BM_StateMachinesWaitingDirect(benchmark::State& state) { RunDirect(state, false); }
void BM_StateMachinesChangingDirect(benchmark::State& state) { RunDirect(state, true); }

} // namespace

BENCHMARK(BM_StateMachinesWaiting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateMachinesChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateMachinesWaitingDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateMachinesChangingDirect)->Unit(benchmark::kMicrosecond);
