// Builders for state-machine trees in a headless world, and small recording components for their tests.
#pragma once

#include "scripting/statemachine/ConditionBase.h"
#include "scripting/statemachine/IStateAware.h"
#include "scripting/statemachine/StateMachine.h"
#include "scripting/statemachine/StateTransitions.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace machinetest {

using EventLog = std::vector<std::string>;

/// A condition whose test is a flag; counts its tests, begins and ends.
class Flag : public ZestLib::ConditionBase {
public:
    bool flag = false;
    int tests = 0, begins = 0, ends = 0;
    void Begin() override {
        ++begins;
        ConditionBase::Begin();
    }
    void End() override {
        ++ends;
        ConditionBase::End();
    }

protected:
    bool InternalIsMet() override {
        ++tests;
        return flag;
    }
};

/// Writes "enter <name>" and "exit <name>" to a log.
class Recorder : public engine::Behaviour, public ZestLib::IStateAware {
public:
    EventLog* log = nullptr;
    std::string name;
    void DoEntered() override { log->push_back("enter " + name); }
    void DoExited() override { log->push_back("exit " + name); }
};

/// Builds a tree inside one deferred-awake scope, so states see the transitions made after them.
class MachineFixture : public ::testing::Test {
protected:
    EventLog log; // outlives the world, whose components write to it
    testing_support::TestWorld world;

    void SetUp() override { world->BeginDeferredAwake(); }
    /// Ends the building scope: every component wakes and is enabled, in creation order.
    void Build() { world->EndDeferredAwake(); }

    ZestLib::StateMachine* Machine(const std::string& name = "machine", engine::SceneObject* parent = nullptr) {
        return world.Create(name, parent)->AddComponent<ZestLib::StateMachine>();
    }
    ZestLib::MachineState* State(ZestLib::StateMachine* m, const std::string& name) {
        return world.Create(name, m->Owner())->AddComponent<ZestLib::MachineState>();
    }
    ZestLib::AnyState* Any(ZestLib::StateMachine* m) { return world.Create("any", m->Owner())->AddComponent<ZestLib::AnyState>(); }
    /// A transition under `from` (a state or the any-state) to `to`.
    ZestLib::TargetStateTransition* Transition(engine::Component* from, ZestLib::MachineState* to, const std::string& name = "t") {
        auto* t = world.Create(name, from->Owner())->AddComponent<ZestLib::TargetStateTransition>();
        t->target = to;
        return t;
    }
    template <class C = Flag>
    C* Condition(ZestLib::StateTransitionBase* t, const std::string& name = "c") {
        return world.Create(name, t->Owner())->AddComponent<C>();
    }
    Recorder* Record(engine::Component* on, const std::string& name) {
        auto* r = on->Owner()->AddComponent<Recorder>();
        r->log = &log;
        r->name = name;
        return r;
    }
    std::string ActiveName(const ZestLib::StateMachine* m) const {
        return m->ActiveState() ? m->ActiveState()->Owner()->Name() : std::string("none");
    }
};

} // namespace machinetest
