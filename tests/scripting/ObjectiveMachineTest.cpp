// The objective machine: priorities, instant and triggered moves, popping, reentrant start actions and the
// guard against instant walks that go round in a circle.
#include "scripting/objectives/ObjectiveMachine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Tessel::ObjectiveMachine;
using testing_support::TestWorld;

namespace {

using Lines = std::vector<std::string>;

class Objectives : public ::testing::Test {
protected:
    /// A state whose actions write "+name" and "-name" to the journal.
    StatePtr Make(const std::string& name) {
        return std::make_shared<State>(name, [this, name] { journal.push_back("+" + name); },
                                       [this, name] { journal.push_back("-" + name); });
    }
    static ObjectivePtr Goal(const StatePtr& target, std::vector<StatePtr> route = {}, StatePtr defaultNext = nullptr) {
        auto o = std::make_shared<Objective>(target, std::move(defaultNext));
        o->AddSteps(route);
        return o;
    }
    Lines Take() { return std::exchange(journal, {}); }
    int Warnings(std::string_view text = {}) const { return w.CountLog(engine::LogType::Warning, text); }

    TestWorld w; // captures the log
    Lines journal;
};

/// A small player: idle -> loading (instant), loading -> ready on "loaded", ready -> playing (instant),
/// playing <-> paused (instant), loading -> idle (instant).
class Player : public Objectives {
protected:
    StatePtr idle = Make("idle"), loading = Make("loading"), ready = Make("ready"), playing = Make("playing"),
             paused = Make("paused");
    ObjectiveMachine machine{idle, false};
    Player() {
        machine.AddTransition(kInstant, idle, loading);
        machine.AddTransition("loaded", loading, ready);
        machine.AddTransition(kInstant, ready, playing);
        machine.AddTransitionsFrom(kInstant, playing, {paused});
        machine.AddTransitionsTo(kInstant, playing, {paused});
        machine.AddTransition(kInstant, loading, idle);
    }
    ObjectivePtr play = Goal(playing, {idle, loading, ready, playing}, playing);
    ObjectivePtr pause = Goal(paused, {playing, paused});
};

TEST_F(Player, LowerObjectiveWaitsAndHigherOnePreempts) {
    machine.SetObjective(play, 5);
    EXPECT_EQ(machine.CurrentState(), loading); // waits for the trigger
    EXPECT_EQ(Take(), (Lines{"-idle", "+loading"}));

    machine.SetObjective(pause, 1); // below the current one: nothing at once
    EXPECT_EQ(machine.CurrentState(), loading);
    EXPECT_TRUE(Take().empty());

    // A higher objective is followed at once; once reached, the walk resumes toward the next one.
    auto stop = Goal(idle, {}, idle);
    machine.SetObjective(stop, 9);
    EXPECT_FALSE(machine.Has(stop));
    EXPECT_FALSE(machine.At(stop));
    EXPECT_EQ(machine.CurrentState(), loading);
    EXPECT_EQ(Take(), (Lines{"-loading", "+idle", "-idle", "+loading"}));

    machine.Trigger("loaded");
    // ready -> playing pops the play objective, and the walk goes on toward pause.
    EXPECT_EQ(machine.CurrentState(), paused);
    EXPECT_EQ(Take(), (Lines{"-loading", "+ready", "-ready", "+playing", "-playing", "+paused"}));
    EXPECT_FALSE(machine.Has(play));
    EXPECT_FALSE(machine.Has(pause));
    EXPECT_TRUE(machine.At(pause));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(Player, TriggersMoveOnlyTowardTheObjectivesNextState) {
    machine.SetObjective(play, 1);
    machine.Trigger("Loaded"); // exact text only
    machine.Trigger("other");
    EXPECT_EQ(machine.CurrentState(), loading);

    // Two transitions share a trigger: the one toward the next state wins over the one added first.
    auto outOfWay = Make("detour");
    auto machine2 = ObjectiveMachine(idle, false);
    machine2.AddTransition("go", idle, outOfWay);
    machine2.AddTransition("go", idle, ready);
    machine2.AddTransition("go", ready, outOfWay);
    machine2.SetObjective(Goal(playing, {idle, ready, playing}), 1);
    machine2.Trigger("go");
    EXPECT_EQ(machine2.CurrentState(), ready);
    machine2.Trigger("go"); // leads away from the next state (playing): ignored
    EXPECT_EQ(machine2.CurrentState(), ready);

    // Without objectives the first transition with the trigger is taken.
    machine2.ClearObjectives();
    machine2.Trigger("go");
    EXPECT_EQ(machine2.CurrentState(), outOfWay);
    machine2.Trigger("go"); // a state without transitions ignores triggers
    EXPECT_EQ(machine2.CurrentState(), outOfWay);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(Player, ArrivalPopsQuietlyAndAnObjectiveWithoutRouteIsDroppedWithAWarning) {
    auto here = Goal(idle);
    machine.SetObjective(here, 3);
    EXPECT_FALSE(machine.Has(here));
    EXPECT_TRUE(machine.At(here));
    EXPECT_EQ(Warnings(), 0);

    auto nowhere = Goal(paused); // no step from idle, no default
    machine.SetObjective(nowhere, 3);
    EXPECT_FALSE(machine.Has(nowhere));
    EXPECT_EQ(machine.CurrentState(), idle);
    EXPECT_EQ(Warnings("Objective did not have a next state for CurrentState: idle"), 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Player, StateLoggingWritesTheDecisions) {
    machine.SetStateLogging(true);
    machine.SetObjective(play, 2);
    machine.Trigger("loaded");
    for (const char* line : {"SetObjective: playing, 2. Current Objective: none. Current State: idle.",
                             "Performing instant transition to: loading", "Transitioning from state idle to loading",
                             "Received trigger: loaded", "Popping objective with target: playing"})
        EXPECT_EQ(w.CountLog(engine::LogType::Log, line), 1) << line;
}

TEST_F(Objectives, StartActionThatMovesTheMachineRunsFirstAndTheOuterStepDoesNotWalkAgain) {
    auto a = Make("a"), c = Make("c"), d = Make("d");
    ObjectiveMachine* m = nullptr;
    auto b = std::make_shared<State>("b", [&] {
        journal.push_back("+b");
        m->Trigger("skip");
        journal.push_back("b started");
    });
    ObjectiveMachine machine(a, true);
    m = &machine;
    machine.AddTransition(kInstant, a, b);
    machine.AddTransition("skip", b, c);
    machine.AddTransition(kInstant, c, d);
    EXPECT_EQ(Take(), Lines{"+a"});

    auto goal = Goal(d, {a, b, c, d});
    machine.SetObjective(goal, 0);
    EXPECT_EQ(machine.CurrentState(), d);
    EXPECT_EQ(Take(), (Lines{"-a", "+b", "+c", "-c", "+d", "b started"}));
    EXPECT_FALSE(machine.Has(goal));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(Objectives, StartActionMaySetAHigherObjective) {
    auto a = Make("a"), c = Make("c");
    ObjectiveMachine* m = nullptr;
    ObjectivePtr detour;
    auto b = std::make_shared<State>("b", [&] { m->SetObjective(detour, 9); });
    ObjectiveMachine machine(a, false);
    m = &machine;
    machine.AddTransition(kInstant, a, b);
    machine.AddTransition(kInstant, b, c);
    machine.AddTransition(kInstant, c, a);
    detour = Goal(c, {b, c});
    machine.SetObjective(Goal(b, {a, b}), 0);
    // b is reached (its objective popped), its start action heads for c, and nothing walks twice.
    EXPECT_EQ(machine.CurrentState(), c);
    EXPECT_EQ(Take(), (Lines{"-a", "+c"}));
    EXPECT_FALSE(machine.Has(detour));
}

TEST_F(Objectives, InstantWalkThatGoesRoundIsStoppedWithAWarning) {
    auto a = Make("a"), b = Make("b"), target = Make("target");
    ObjectiveMachine machine(a, false);
    machine.AddTransition(kInstant, a, b);
    machine.AddTransition(kInstant, b, a);
    machine.AddTransition(kInstant, a, a);

    auto circle = Goal(target, {a, b}, a); // from b the default leads back to a
    auto home = Goal(a, {}, a);
    machine.SetObjective(home, 0);
    EXPECT_EQ(Take(), (Lines{"-a", "+a"})); // a self-transition toward its own target is taken once
    machine.SetObjective(home, 0);
    Take();

    machine.SetObjective(circle, 1);
    EXPECT_FALSE(machine.Has(circle));
    EXPECT_EQ(Warnings("goes round"), 1);
    EXPECT_EQ(machine.CurrentState(), b);
    EXPECT_EQ(Take(), (Lines{"-a", "+b"}));

    // The walk goes on toward the next objective; coming back to a state for another objective is fine.
    machine.SetObjective(home, 0);
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_FALSE(machine.Has(home));

    auto spin = Goal(target, {}, a); // a -> a forever
    machine.SetObjective(spin, 0);
    EXPECT_FALSE(machine.Has(spin));
    EXPECT_EQ(Warnings("goes round"), 2);
    EXPECT_EQ(machine.CurrentState(), a);
}

TEST_F(Objectives, FailingActionsAreLoggedAndTheMoveStands) {
    auto a = std::make_shared<State>("a", nullptr, [] { throw std::runtime_error("finish failed"); });
    auto b = std::make_shared<State>("b", [] { throw std::runtime_error("start failed"); });
    ObjectiveMachine machine(a, true);
    machine.AddTransition("go", a, b);
    machine.Trigger("go");
    EXPECT_EQ(machine.CurrentState(), b);
    EXPECT_EQ(w.CountLog(engine::LogType::Exception, "finish failed"), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Exception, "start failed"), 1);
}

TEST_F(Objectives, BuildingErrorsAreTheCallers) {
    auto a = Make("a"), b = Make("b");
    EXPECT_THROW(ObjectiveMachine(nullptr, false), std::invalid_argument);
    Objective o(b);
    o.AddSteps({a}); // fewer than two: nothing
    EXPECT_EQ(o.GetNextState(a), nullptr);
    o.AddStep(a, b);
    EXPECT_THROW(o.AddStep(a, a), std::invalid_argument);
    EXPECT_EQ(o.GetNextState(a), b);
}

} // namespace
