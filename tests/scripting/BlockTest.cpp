// Blocks and calls: arguments in, results out at the block machine's return, restarts, abandoned calls.
#include "MachineFixture.h"

#include "scripting/conditions/Block.h"

#include "foundation/values/IntValue.h"
#include "foundation/values/TupleValue.h"

using namespace ZestLib;
using machinetest::Flag;

namespace {

// The tests drive one block through CallBlock components in a stepped world and follow a call from
// Invoke, through the block's machine, to the returned event. MakeBlock has to run before
// MakeCall, because the call takes its target from the block pointer that MakeBlock stores. Tests
// wire everything first, then call Build, then invoke and step. Between steps they compare the
// count of returns with the number of listeners left on the machine.
class BlockTest : public machinetest::MachineFixture {
protected:
    /// A tuple under `parent` with int members of the given names, all 0.
    TupleValue* Tuple(engine::SceneObject* parent, const std::string& name, std::initializer_list<const char*> members) {
        auto* t = world.Create(name, parent)->AddComponent<TupleValue>();
        // Each member is a child object of the tuple's own object, which is what lets GetChild
        // find it by object name later.
        for (const char* m : members) world.Create(m, t->Owner())->AddComponent<IntValue>();
        return t;
    }
    // The name must exist in the tuple, because the child found is dereferenced directly.
    static int Member(TupleValue* t, const std::string& name) { return t->GetChild<IntValue>(name)->value; }

    /// A block whose machine starts in `first` and, when `finalFirst` is unset, goes on to "Done" once `go` holds.
    Block* MakeBlock(bool finalFirst) {
        StateMachine* m = Machine("block");
        block = m->Owner()->AddComponent<Block>();
        block->stateMachine = m;
        // The parameters start with no members while the caller's arguments hold "level", so a
        // test can watch a member arrive that the block never declared.
        block->parameters = Tuple(m->Owner(), "params", {});
        block->results = Tuple(m->Owner(), "results", {"score"});
        first = State(m, "First");
        first->isFinalState = finalFirst;
        if (!finalFirst) {
            // Done gets neither a way out nor an explicit final flag here, yet the tests expect a
            // call to return once it is active.
            MachineState* done = State(m, "Done");
            go = Condition(Transition(first, done));
        }
        // The start state is only queued here; the machine enters it on a later step.
        m->newState = first;
        return block;
    }
    CallBlock* MakeCall() {
        auto* call = world.Create("caller")->AddComponent<CallBlock>();
        call->target = block;
        call->arguments = Tuple(call->Owner(), "args", {"level"});
        call->results = Tuple(call->Owner(), "out", {"score"});
        return call;
    }

    Block* block = nullptr;
    MachineState* first = nullptr;
    // Stays null after MakeBlock(true), so only tests with a non-final first state may set its
    // flag.
    Flag* go = nullptr;
};

TEST_F(BlockTest, CallToAFinalOriginReturnsOnceAtTheNextCheck) {
    MakeBlock(true);
    CallBlock* call = MakeCall();
    call->logCalls = true;
    Build();
    // First is already entered before the call, and the onEntered listener is attached only
    // afterwards. A score of 7 therefore shows that Invoke made the machine enter First again.
    world.Step();
    call->arguments->GetChild<IntValue>("level")->value = 4;
    first->onEntered.AddListener([&] { block->results->GetChild<IntValue>("score")->value = 7; });
    int returns = 0;
    call->returned.AddListener([&] { ++returns; });

    call->Invoke();
    EXPECT_TRUE(call->IsWaiting());
    EXPECT_EQ(Member(block->parameters.Get(), "level"), 4); // a fresh parameter tuple takes every argument
    // First is final, but Invoke must not report the return from inside itself; the caller sees it
    // during the next step.
    EXPECT_EQ(returns, 0);
    world.Step();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(call->IsWaiting());
    EXPECT_EQ(Member(call->results.Get(), "score"), 7);
    // The machine still sits in its final state, so these steps would expose a second return. The
    // listener count of zero shows that the finished call has unsubscribed.
    world.Steps(3);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(block->stateMachine->onStateChanged.ListenerCount(), 0u);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Call Block: block (ZestLib.Block)(TupleValue: "), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Block Returned: block (ZestLib.Block): TupleValue: "), 1);
}

TEST_F(BlockTest, CallWakesAnInactiveBlockInItsSceneStartState) {
    MakeBlock(false);
    MachineState* done = block->stateMachine->GetNextState(first);
    // The queued start state is swapped for Done. Since go is never set, Done cannot be reached
    // through First, so its being active proves that the wake-up kept the queued state.
    block->stateMachine->newState = done;
    block->Owner()->SetActive(false);
    CallBlock* call = MakeCall();
    Build();
    int returns = 0;
    call->returned.AddListener([&] { ++returns; });
    call->Invoke();
    // The object is activated within Invoke, before any step runs.
    EXPECT_TRUE(block->Owner()->ActiveSelf());
    world.Step();
    EXPECT_EQ(block->stateMachine->ActiveState(), done);
    EXPECT_EQ(returns, 1);
}

TEST_F(BlockTest, ResultsRevertOnRestartUnlessTheBlockKeepsThem) {
    MakeBlock(true);
    Build();
    int resets = 0, restarts = 0;
    block->onReset.AddListener([&] { ++resets; });
    block->onRestart.AddListener([&] { ++restarts; });
    auto* score = block->results->GetChild<IntValue>("score");
    score->value = 5;
    // With the automatic reset on, the score falls from 5 back to 0. No state is active yet
    // because the start state waits for a step.
    block->Restart();
    EXPECT_EQ(score->value, 0);
    EXPECT_EQ(block->stateMachine->ActiveState(), nullptr);
    // With the flag off, a restart still raises onRestart but no longer onReset, which gives two
    // restarts and one reset at the end.
    block->automaticallyResetOnRestart = false;
    score->value = 5;
    block->Restart();
    EXPECT_EQ(score->value, 5);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(restarts, 2);
}

TEST_F(BlockTest, SecondInvokeAbandonsTheFirstCall) {
    MakeBlock(false);
    CallBlock* call = MakeCall();
    Build();
    int returns = 0;
    call->returned.AddListener([&] { ++returns; });
    call->Invoke();
    // The step puts the block into First with the first call pending; go is unset, so it cannot
    // finish.
    world.Step();
    call->Invoke();
    // The second call replaces the first one's subscription. Two listeners here would later give
    // two returns for one finish.
    EXPECT_EQ(block->stateMachine->onStateChanged.ListenerCount(), 1u);
    world.Steps(2);
    // An abandoned call is dropped silently and does not count as a return.
    EXPECT_EQ(returns, 0);
    go->flag = true;
    world.Steps(2);
    EXPECT_EQ(returns, 1);
}

TEST_F(BlockTest, CallConditionCallsAtEveryEntryWithoutLeakingListeners) {
    MakeBlock(false);
    CallBlock* call = MakeCall();
    StateMachine* outer = Machine("outer");
    MachineState* a = State(outer, "A");
    MachineState* b = State(outer, "B");
    auto* wait = Condition<CallBlockCondition>(Transition(a, b));
    wait->callBlock = call;
    outer->newState = a;
    Build();
    // Each restart enters A again without having left it, so the condition calls the block anew
    // over a call that is still waiting.
    for (int i = 0; i < 3; ++i) {
        outer->Restart();
        world.Step();
        EXPECT_TRUE(call->IsWaiting());
        EXPECT_EQ(block->stateMachine->onStateChanged.ListenerCount(), 1u);
    }
    EXPECT_EQ(wait->Owner()->Name(), "Wait for caller.block");
    go->flag = true;
    world.Steps(3);
    EXPECT_EQ(outer->ActiveState(), b);

    outer->Restart();
    world.Step();
    // The call must still be pending when it is destroyed, otherwise the listener count of zero
    // below would prove nothing about cleanup. This is an ASSERT for that reason.
    ASSERT_TRUE(call->IsWaiting());
    world->Destroy(call);
    world.Step();
    EXPECT_EQ(block->stateMachine->onStateChanged.ListenerCount(), 0u);
}

TEST_F(BlockTest, BlockWithoutMachineIsALoggedErrorNotAWait) {
    MakeBlock(true);
    CallBlock* call = MakeCall();
    Build();
    // The machine is removed after Build, so the gap is met by Invoke itself. It logs the error
    // and leaves the call idle, so nobody waits for a return that cannot come.
    block->stateMachine = nullptr;
    call->Invoke();
    EXPECT_FALSE(call->IsWaiting());
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "has no state machine"), 1);
}

} // namespace
