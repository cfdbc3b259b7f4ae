// Blocks: a sub-machine with parameter and result values, and the call that runs one like a subroutine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/values/TupleValue.h"
#include "scripting/statemachine/ConditionBase.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

class StateMachine;

class Block : public engine::Behaviour {
public:
    /// The block's own machine.
    engine::Ref<StateMachine> stateMachine;
    engine::Ref<TupleValue> parameters;
    engine::Ref<TupleValue> results;
    /// Holds what the block builds.
    engine::Ref<engine::SceneObject> content;
    bool automaticallyResetOnRestart = true;
    engine::SceneEvent<> onReset;
    engine::SceneEvent<> onRestart;

    /// Reverts the results (when resetting on restart), restarts the machine, raises onRestart.
    void Restart();
    /// Reverts the results and raises onReset.
    void Reset();
    /// The results as they were when the block woke.
    void RevertResults();
    /// Destroys every child of `content`.
    void ClearContent();
    /// The blocks on the immediate children of `content`, inactive ones included.
    std::vector<Block*> Children() const;

    void Awake() override;

private:
    std::optional<Json> snapshot_;
};

/// Calls a block: copies the arguments in, restarts the block's machine, and once that machine is
/// finished copies the results out and raises `returned`. A second call while waiting abandons the first.
class CallBlock : public engine::Behaviour {
public:
    engine::Ref<Block> target;
    engine::Ref<TupleValue> arguments;
    engine::Ref<TupleValue> results;
    engine::SceneEvent<> returned;
    bool logCalls = false;

    void Invoke();
    bool IsWaiting() const { return isWaiting_; }

    void OnDestroy() override;

private:
    void OnBlockStateChanged();
    void StopListening();

    engine::Ref<StateMachine> listened_;
    engine::Connection connection_;
    bool isWaiting_ = false;
};

/// Calls its block at every begin (with autoInvoke) and is met once the call has returned.
class CallBlockCondition : public ConditionBase {
public:
    bool autoInvoke = true;
    /// When not set, the call block on the same object.
    engine::Ref<CallBlock> callBlock;

    void Begin() override;
    std::string GetName() const override;
    void Awake() override;

protected:
    bool InternalIsMet() override;
};

} // namespace ZestLib
