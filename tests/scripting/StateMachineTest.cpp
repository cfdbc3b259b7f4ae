// State machines driven frame by frame: the order of one change, pending changes, restarts, transitions.
#include "MachineFixture.h"

#include "scripting/statemachine/StateAction.h"
#include "scripting/statemachine/SuperState.h"
#include "scripting/statemachine/Timer.h"

#include "engine/core/Time.h"

using namespace ZestLib;
using machinetest::Flag;

namespace {

// Builds small state machines in a test world, steps them frame by frame and checks which state is
// active, which events fired and in what order. Each test lays out states, transitions and flag
// conditions first, then calls Build, and only then steps or switches states. The inherited log
// collects the order of events, while the flags' counters of begins, tests and ends show which
// conditions the machine consulted. Setting newState before Build picks the state entered by the
// first step. Tests that attach listeners or clear the log after Build leave the setup's own
// changes out of the expectation.
class StateMachineTest : public machinetest::MachineFixture {};

TEST_F(StateMachineTest, OneChangeExitsThenEntersInOrder) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    AnyState* any = Any(m);
    Flag* go = Condition(Transition(a, b));
    m->newState = a;
    Record(any, "any");
    Record(a, "A");
    Record(b, "B");
    Build();
    world.Step();
    ASSERT_EQ(m->ActiveState(), a);

    // Drops the events of entering A, so the expected list below covers only the change from A to
    // B.
    log.clear();
    // The active name is recorded inside the handler because it shows when the switch happens: the
    // machine already reports B here, after A's exit events and before B's entry events.
    m->StateChanging.Add([&](MachineState* from, MachineState* to) {
        log.push_back("changing " + from->Owner()->Name() + ">" + to->Owner()->Name() + " active " + ActiveName(m));
    });
    a->onExited.AddListener([&] { log.push_back("onExited A"); });
    b->onEntered.AddListener([&] { log.push_back("onEntered B"); });
    m->onStateChanged.AddListener([&] { log.push_back("onStateChanged"); });
    go->flag = true;
    world.Step();
    // The any-state takes part in every change, leaving before A and entering before B. Each
    // state's own listeners follow its recorded callback, and onStateChanged comes last, once B is
    // fully entered.
    EXPECT_EQ(log, (machinetest::EventLog{"exit any", "exit A", "onExited A", "changing A>B active B", "enter any", "enter B",
                                          "onEntered B", "onStateChanged"}));
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(a->IsActive());
}

TEST_F(StateMachineTest, GoToFromAnEntryIsTakenAtTheNextCheck) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    Build();
    int changes = 0;
    m->onStateChanged.AddListener([&] { ++changes; });
    // Asks for another change while B is still being entered. The request must wait in newState
    // instead of nesting a second change inside the first.
    b->onEntered.AddListener([&] { m->GoTo(c); });
    m->GoTo(a);
    m->GoTo(nullptr); // cancels
    world.Step();
    EXPECT_EQ(m->ActiveState(), nullptr);
    m->GoToImmediately(b);
    // GoToImmediately has switched within the call, yet B's listener has already queued C, so one
    // state is active while another is pending.
    EXPECT_EQ(m->ActiveState(), b);
    EXPECT_EQ(m->newState.Get(), c);
    world.Step();
    EXPECT_EQ(m->ActiveState(), c);
    // Two changes: into B at once, then into C on the step. The cancelled request for A counts for
    // nothing.
    EXPECT_EQ(changes, 2);
    m->GoTo(c); // to the active state: nothing
    world.Step();
    EXPECT_EQ(changes, 2);
}

TEST_F(StateMachineTest, RestartReentersTheOriginWithoutLeavingTheOldState) {
    StateMachine* m = Machine();
    State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    AnyState* any = Any(m);
    Flag* go = Condition(Transition(b, c));
    m->newState = b; // the origin
    Record(any, "any");
    Record(b, "B");
    Record(c, "C");
    Build();
    int changes = 0;
    m->onStateChanged.AddListener([&] { ++changes; });
    world.Step();
    go->flag = true;
    world.Step();
    ASSERT_EQ(m->ActiveState(), c);
    ASSERT_TRUE(m->IsFinished());

    log.clear();
    // Restart clears the active state at once but only queues the origin. The entry itself waits
    // for the next step, which is why nothing is active in between.
    m->Restart();
    EXPECT_EQ(m->ActiveState(), nullptr);
    EXPECT_EQ(m->newState.Get(), b);
    EXPECT_FALSE(m->IsFinished());
    world.Step();
    // There is no "exit C": the active state was already cleared, so only the any-state hears an
    // exit before B is entered.
    EXPECT_EQ(log, (machinetest::EventLog{"exit any", "enter any", "enter B"}));
    EXPECT_EQ(m->ActiveState(), b);
    // Entering B, moving to C and re-entering B make three; Restart itself raises no change.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(go->begins, 2); // a new wait at the re-entry
    // The flag is still set from before, so B is left again one frame after its re-entry.
    world.Step();
    EXPECT_EQ(m->ActiveState(), c);
}

TEST_F(StateMachineTest, AutoStartTakesTheFirstStateAndRestartReturnsToIt) {
    // A second machine without autoStart, which must stay without a state however many frames
    // pass.
    StateMachine* idle = Machine("idle");
    State(idle, "X");
    StateMachine* m = Machine();
    m->autoStart = true;
    m->logStateChanges = true;
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    Build();
    bool started = false;
    m->onStarting.AddListener([&] { started = true; });
    world.Step();
    EXPECT_TRUE(started);
    EXPECT_EQ(m->ActiveState(), a);
    EXPECT_EQ(idle->ActiveState(), nullptr);
    EXPECT_FALSE(idle->IsFinished());
    // Moves away from A first, so that the restart has to return to the remembered start rather
    // than to whatever was active.
    m->GoToImmediately(b);
    m->Restart();
    world.Step();
    EXPECT_EQ(m->ActiveState(), a);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Machine '~/machine' not in a state. Setting state to A"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Machine '~/machine' - immediately setting new state to B"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Machine '~/machine' restarting to state: A (ZestLib.MachineState)"), 1);
    // Once for the automatic start and once after the restart. The second also starts from null,
    // because Restart had already cleared B.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Machine '~/machine' from state <null> to state A"), 2);
}

TEST_F(StateMachineTest, FinishedAndNextStateFollowTheActiveChildren) {
    StateMachine* empty = Machine("empty");
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    b->isFinalState = true;
    Build();
    // A machine with no states counts as finished, whereas one that has states but none active
    // does not, as the first case below shows.
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_EQ(empty->GetNextState(nullptr), nullptr);

    struct Case {
        MachineState* active;
        bool finished;
        MachineState* next;
    };
    // With nothing active, the next state is the first. B is finished through isFinalState
    // although C still follows it, and C is finished simply by being last, so it has no next
    // state.
    for (const Case& k : {Case{nullptr, false, a}, Case{a, false, b}, Case{b, true, c}, Case{c, true, nullptr}}) {
        m->SetActiveState(k.active);
        EXPECT_EQ(m->IsFinished(), k.finished) << ActiveName(m);
        EXPECT_EQ(m->GetNextState(k.active), k.next) << ActiveName(m);
    }
    c->Owner()->SetActive(false); // no longer a state: B is last, and C is "not a state"
    EXPECT_EQ(m->GetStates(), (std::vector<MachineState*>{a, b}));
    // A state that is not in the list is treated like null: the search starts over at A.
    EXPECT_EQ(m->GetNextState(c), a);
    m->SetActiveState(a);
    EXPECT_EQ(m->ExpectedActiveChildrenCount(), 2);
    m->SetActiveStateName("B");
    EXPECT_EQ(m->ActiveState(), b);
    EXPECT_EQ(m->ActiveStateName(), "B");
    // An unknown name clears the active state instead of keeping the old one.
    m->SetActiveStateName("nothing");
    EXPECT_EQ(m->ActiveState(), nullptr);
}

TEST_F(StateMachineTest, EarliestMetTransitionWinsAndTheAnyStateIsOnlyAFallback) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    MachineState* d = State(m, "D");
    AnyState* any = Any(m);
    Flag* first = Condition(Transition(a, b, "first"));
    Flag* second = Condition(Transition(a, c, "second"));
    Flag* fromB = Condition(Transition(b, c));
    Flag* anywhere = Condition(Transition(any, d));
    m->newState = a;
    Build();
    world.Step();
    // All three are met at once, so only the order of precedence can decide where the machine
    // goes.
    first->flag = second->flag = anywhere->flag = true;
    world.Step();
    EXPECT_EQ(m->ActiveState(), b);
    // Zero tests, not merely a lost choice: checking stops at the first transition that is met,
    // before later ones and before the any-state's.
    EXPECT_EQ(second->tests, 0);
    EXPECT_EQ(anywhere->tests, 0);
    world.Step(); // B's own transition fails, so the any-state's is taken
    EXPECT_EQ(fromB->tests, 1);
    EXPECT_EQ(m->ActiveState(), d);
}

TEST_F(StateMachineTest, DisabledConditionsAreLeftOut) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    // The only condition of its transition. Once it is disabled the transition has nothing left to
    // test, and that must not count as being met.
    Flag* onlyDisabled = Condition(Transition(a, b, "allOff"));
    auto* mixed = Transition(a, c, "mixed");
    Flag* on = Condition(mixed, "on");
    Flag* off = Condition(mixed, "off");
    m->newState = a;
    Build();
    onlyDisabled->SetEnabled(false);
    off->SetEnabled(false);
    onlyDisabled->flag = off->flag = true;
    world.Steps(3);
    EXPECT_EQ(m->ActiveState(), a);
    EXPECT_EQ(onlyDisabled->begins + onlyDisabled->tests, 0);
    EXPECT_EQ(off->begins + off->tests, 0);
    // Of the three frames, the first enters A and the other two test it, so a state's conditions
    // are first tested in the frame after its entry.
    EXPECT_EQ(on->tests, 2); // the first frame enters A
    on->flag = true;
    world.Step();
    EXPECT_EQ(m->ActiveState(), c);
    EXPECT_EQ(on->ends, 1);
    // A disabled condition never began a wait, so leaving the state must not end one either.
    EXPECT_EQ(off->ends, 0);
}

TEST_F(StateMachineTest, TimeOutFollowsTheTimeScale) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    Flag* c = Condition(Transition(a, b));
    c->timeout = 2;
    m->newState = a;
    Build();
    int timeouts = 0;
    c->onTimeout.AddListener([&] { ++timeouts; });
    engine::Time::SetTimeScale(0);
    // A is entered in the first of these frames, so its wait begins while time stands still and
    // must not grow.
    world.Steps(300);
    EXPECT_EQ(c->WaitTime(), 0.0f);
    engine::Time::SetTimeScale(1);
    // The frames at scale zero added nothing, so the full 2 still has to pass. 119 frames fall
    // just short of it, and three more go past it with a little slack for rounding.
    world.Steps(119);
    EXPECT_EQ(timeouts, 0);
    world.Steps(3);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(c->IsWaiting());
    c->flag = true;
    world.Steps(200);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(m->ActiveState(), a); // a timed-out condition is not met until its state is entered again
}

TEST_F(StateMachineTest, NextStateTransitionStopsAtTheLastState) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    for (MachineState* s : {a, b}) {
        auto* t = world.Create("next", s->Owner())->AddComponent<NextStateTransition>();
        // Both flags are set from the start, so each state moves on as soon as it is tested: one
        // frame enters A and the next reaches B.
        Condition(t)->flag = true;
    }
    m->newState = a;
    Build();
    world.Steps(2);
    EXPECT_EQ(m->ActiveState(), b);
    int changes = 0;
    m->onStateChanged.AddListener([&] { ++changes; });
    // B's condition stays met, but there is no state after it. The machine must stay put rather
    // than wrap round to A or re-enter B.
    world.Steps(3);
    EXPECT_EQ(changes, 0);
}

TEST_F(StateMachineTest, SuperStateReportsEnteringAndLeavingItsGroup) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    MachineState* c = State(m, "C");
    auto* super = world.Create("super", m->Owner())->AddComponent<SuperState>();
    super->subStates = {a, b};
    Build();
    super->onEntered.AddListener([&] { log.push_back("entered"); });
    super->onExited.AddListener([&] { log.push_back("exited"); });
    m->GoToImmediately(a);
    // Discards the event of entering the group through A, so that the move from A to B can be
    // checked to raise none.
    log.clear();
    m->GoToImmediately(b);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(super->ActiveIn());
    m->GoToImmediately(c);
    m->GoToImmediately(a);
    // Only crossing the group's border counts: B to C leaves it, C to A enters it again.
    EXPECT_EQ(log, (machinetest::EventLog{"exited", "entered"}));
}

TEST_F(StateMachineTest, TimerLoopsOnceOrHoldsWhilePaused) {
    auto* looping = world.Create("loop")->AddComponent<Timer>();
    looping->duration = 1;
    looping->loop = true;
    auto* once = world.Create("once")->AddComponent<Timer>();
    once->duration = 1;
    Build();
    int loops = 0, onces = 0;
    looping->onTimeOut.AddListener([&] { ++loops; });
    once->onTimeOut.AddListener([&] { ++onces; });
    // A few frames more than three durations, so rounding cannot hide the third loop while the
    // fourth is still far off. The one-shot timer fires once and then disables itself.
    world.Steps(185);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(onces, 1);
    EXPECT_FALSE(once->Enabled());

    looping->SetIsPaused(true);
    looping->Reset();
    world.Steps(120);
    EXPECT_EQ(loops, 3);
    // Pausing stops elapsed from growing but not the comparison with duration, so a value set from
    // outside still triggers.
    looping->elapsed = 5; // already past its duration: fires although paused
    world.Step();
    EXPECT_EQ(loops, 4);
    once->SetEnabled(true);
    // Enabling the timer again starts it from zero; otherwise the old elapsed time would make it
    // fire at once.
    EXPECT_EQ(once->Elapsed(), 0.0f);
}

TEST_F(StateMachineTest, StateActionsRunOnEntryAndExit) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    engine::SceneObject* content = world.Create("content");
    world.Create("x", content);
    world.Create("y", content);
    engine::SceneObject* targets = world.Create("targets");
    auto* t1 = world.Create("t1", targets)->AddComponent<Timer>();
    auto* t2 = world.Create("t2", targets)->AddComponent<Timer>();
    auto* destroy = a->Owner()->AddComponent<DestroyChildren>();
    destroy->target = content;
    auto* enable = a->Owner()->AddComponent<EnableBehavioursInChildren>();
    enable->targetObject = targets;
    // Only t1 is named, yet t2 is expected to switch along with it, as both are timers below the
    // target.
    enable->targetBehaviour = t1;
    Build();
    // Switched off after Build so that entering A has a visible effect on both.
    t1->SetEnabled(false);
    t2->SetEnabled(false);
    m->GoToImmediately(a);
    // The children must be gone as soon as the call returns, with no frame in between.
    EXPECT_EQ(content->ChildCount(), 0);
    EXPECT_TRUE(t1->Enabled() && t2->Enabled());
    m->GoToImmediately(b);
    // Leaving A undoes what entering it did, without any action on B.
    EXPECT_FALSE(t1->Enabled() || t2->Enabled());
}

} // namespace

namespace {

// A state keeps its list of state-aware components between entries; changes below it must still be seen.
TEST_F(StateMachineTest, StateAwareComponentsFollowTheHierarchyBelowTheState) {
    StateMachine* m = Machine();
    MachineState* a = State(m, "A");
    MachineState* b = State(m, "B");
    Flag* go = Condition(Transition(a, b));
    Flag* back = Condition(Transition(b, a));
    m->newState = a;
    Record(a, "A");
    auto recordOn = [&](engine::SceneObject* o, const std::string& name) {
        auto* r = o->AddComponent<machinetest::Recorder>();
        r->log = &log;
        r->name = name;
    };
    engine::SceneObject* hidden = world.Create("hidden", a->Owner());
    recordOn(hidden, "hidden");
    Build();
    world.Step();
    // Goes from A to B and back, one change per step, so the log holds one full exit and one full
    // entry of A. B has no recorder and adds nothing.
    auto roundTrip = [&] {
        log.clear();
        go->flag = true;
        world.Step();
        go->flag = false;
        back->flag = true;
        world.Step();
        back->flag = false;
    };
    roundTrip();
    EXPECT_EQ(log, (machinetest::EventLog{"exit A", "exit hidden", "enter A", "enter hidden"}));

    hidden->SetActive(false);
    // Added after A has already been entered, so a component list built at the first entry would
    // miss it. At the same time the deactivated object must drop out.
    engine::SceneObject* late = world.Create("late", a->Owner());
    recordOn(late, "late");
    roundTrip();
    EXPECT_EQ(log, (machinetest::EventLog{"exit A", "exit late", "enter A", "enter late"}));

    // The next exit must already pass over the destroyed object, even though A was last entered
    // with it in place.
    world->Destroy(late);
    roundTrip();
    EXPECT_EQ(log, (machinetest::EventLog{"exit A", "enter A"}));
}

} // namespace
