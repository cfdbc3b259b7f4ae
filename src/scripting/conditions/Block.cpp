/*
 * Runs a block's state machine like a subroutine. CallBlock::Invoke fills the block's parameters,
 * activates its object, subscribes to its machine and restarts it; OnBlockStateChanged later sees
 * the machine finished, copies the results out and raises returned. Block keeps a snapshot of its
 * results from Awake, which Reset loads back so that a run need not start with the values of the
 * one before. CallBlockCondition turns such a call into a condition by watching whether the
 * CallBlock is still waiting.
 */
#include "scripting/conditions/Block.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/values/ValueUtilities.h"
#include "scripting/statemachine/ComponentNames.h"
#include "scripting/statemachine/StateMachine.h"

namespace ZestLib {

namespace {
std::string ValueText(const ValueBase* value) { return value ? value->ToString() : std::string("null"); }
} // namespace

// ---- Block

void Block::Awake() {
    // Without a results tuple at this point snapshot_ stays empty, and RevertResults then does
    // nothing.
    if (const TupleValue* r = results.Get()) snapshot_ = r->Save();
}

void Block::Restart() {
    // The reset comes before the machine restarts, so the new run does not have its own results
    // reverted.
    if (automaticallyResetOnRestart) Reset();
    if (StateMachine* m = stateMachine.Get()) m->Restart();
    onRestart.Invoke();
}

void Block::Reset() {
    RevertResults();
    onReset.Invoke();
}

void Block::RevertResults() {
    if (TupleValue* r = results.Get(); r && snapshot_) r->Load(*snapshot_, true);
}

void Block::ClearContent() { TransformExtensions::DestroyChildren(content.Get()); }

std::vector<Block*> Block::Children() const {
    if (const engine::SceneObject* c = content.Get()) return c->GetComponentsInImmediateChildren<Block>(true);
    return {};
}

// ---- CallBlock

void CallBlock::StopListening() {
    // The machine is taken from listened_ and not from target, because target may have been
    // changed since the subscription was made.
    if (StateMachine* m = listened_.Get()) m->onStateChanged.RemoveListener(connection_);
    listened_.Reset();
    connection_ = {};
}

void CallBlock::Invoke() {
    // This happens before target is read, so the old call is dropped even when the new one has no
    // target.
    if (isWaiting_) {
        StopListening(); // the earlier call will not return
        isWaiting_ = false;
    }
    Block* block = target.Get();
    if (!block) return;
    if (logCalls) engine::Debug::Log("Call Block: " + ComponentNames::DisplayText(block) + "(" + ValueText(arguments.Get()) + ")");
    if (TupleValue* params = block->parameters.Get(); params && arguments) {
        // A fresh parameter tuple takes every argument; a prepared one only the members it has.
        ValueUtilities::OverrideValues(params, arguments.Get(), params->Owner()->ChildCount() == 0);
    }
    // The parameters are already filled here, so the block is activated and restarted with the
    // arguments of this call.
    block->Owner()->SetActive(true);
    StateMachine* machine = block->stateMachine.Get();
    // Without a machine the block stays active with its new parameters, but isWaiting_ remains
    // false and returned is not raised.
    if (!machine) {
        engine::Debug::LogError("CallBlock - the block " + TransformExtensions::GetFullPath(block->Owner()) +
                                    " has no state machine, so the call cannot wait for it.",
                                this);
        return;
    }
    listened_.Reset(machine);
    connection_ = machine->onStateChanged.AddListener(this, [this] { OnBlockStateChanged(); });
    block->Restart();
    isWaiting_ = true;
}

// Runs on the state changes of the called machine and ignores them until the machine reports that
// it is finished.
void CallBlock::OnBlockStateChanged() {
    Block* block = target.Get();
    if (!block || !isWaiting_) return;
    StateMachine* machine = block->stateMachine.Get();
    if (!machine || !machine->IsFinished()) return;
    if (logCalls) engine::Debug::Log("Block Returned: " + ComponentNames::DisplayText(block) + ": " + ValueText(results.Get()));
    // Copied before returned is raised, so its listeners read the results of this run. If either
    // tuple is missing, the call still returns, just without results.
    if (results && block->results) ValueUtilities::OverrideValues(results.Get(), block->results.Get(), true);
    // Cleared before the raise as well: a listener may call Invoke, which sets the flag again, and
    // clearing it afterwards would lose that new wait.
    isWaiting_ = false;
    // Before the raise, so a listener that calls again keeps its own subscription.
    StopListening();
    returned.Invoke();
}

void CallBlock::OnDestroy() {
    // The subscribed callback holds a pointer to this component, so it must not outlive it.
    StopListening();
    isWaiting_ = false;
}

// ---- CallBlockCondition

void CallBlockCondition::Awake() {
    if (!callBlock) callBlock.Reset(GetComponent<CallBlock>());
}

void CallBlockCondition::Begin() {
    ConditionBase::Begin();
    if (autoInvoke)
        if (CallBlock* c = callBlock.Get()) c->Invoke();
}

// Met means "not waiting", so a call that could not start, for lack of a target or a machine,
// counts as met at once. Without a call block the condition is not met.
bool CallBlockCondition::InternalIsMet() {
    const CallBlock* c = callBlock.Get();
    return c && !c->IsWaiting();
}

std::string CallBlockCondition::GetName() const {
    std::string name = "Wait for ";
    const CallBlock* c = callBlock.Get();
    // The object holding the call block is named only when it is another one: "Wait for
    // Caller.Shop" as against "Wait for Shop".
    if (c && c->Owner() != Owner()) name += c->Owner()->Name() + ".";
    const Block* block = c ? c->target.Get() : nullptr;
    return name + (block ? block->Owner()->Name() : std::string("null"));
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Block) {
    using B = ZestLib::Block;
    type.Base<engine::Behaviour>()
        .Field("stateMachine", &B::stateMachine)
        .Field("parameters", &B::parameters)
        .Field("results", &B::results)
        .Field("content", &B::content)
        .Field("automaticallyResetOnRestart", &B::automaticallyResetOnRestart)
        .Field("onReset", &B::onReset)
        .Field("onRestart", &B::onRestart)
        .Property("Children", &B::Children)
        .Method("Restart", &B::Restart)
        .Method("Reset", &B::Reset)
        .Method("RevertResults", &B::RevertResults)
        .Method("ClearContent", &B::ClearContent);
}
// The waiting state is exposed through its getter only; the subscription fields are not
// registered.
ZS_REFLECT(ZestLib::CallBlock) {
    using C = ZestLib::CallBlock;
    type.Base<engine::Behaviour>()
        .Field("target", &C::target)
        .Field("arguments", &C::arguments)
        .Field("results", &C::results)
        .Field("returned", &C::returned)
        .Field("logCalls", &C::logCalls)
        .Property("IsWaiting", &C::IsWaiting)
        .Method("Invoke", &C::Invoke);
}
ZS_REFLECT(ZestLib::CallBlockCondition) {
    using C = ZestLib::CallBlockCondition;
    type.Base<ZestLib::ConditionBase>().Field("autoInvoke", &C::autoInvoke).Field("callBlock", &C::callBlock);
}
