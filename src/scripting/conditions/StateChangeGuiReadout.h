// The debugging registry of blocks whose machine changed state; nothing draws it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/managers/ManagerBehaviour.h"

#include <string>
#include <vector>

namespace ZestLib {

class Block;
class StateMachine;

enum class DisplayState { Hint = 0, Show = 1, Hide = 2 };

class StateChangeGuiReadout : public engine::Behaviour {
public:
    /// The block on the same object, taken at start.
    ZestLib::Block* Block() const { return block_.Get(); }
    void SetBlock(ZestLib::Block* block) { block_.Reset(block); }
    /// Registers this readout with the manager.
    void HandleStateChange();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<ZestLib::Block> block_;
    engine::Ref<StateMachine> listened_;
    engine::Connection connection_;
};

class StateChangeGuiReadoutManager : public ManagerBehaviour<StateChangeGuiReadoutManager> {
public:
    std::vector<std::string> readouts;
    bool hotKeysReleased = true;

    /// Adds the readout unless it is registered already.
    void HandleStateChange(StateChangeGuiReadout* stateMachine);
    const std::vector<engine::Ref<StateChangeGuiReadout>>& States() const { return states_; }
    DisplayState GetDisplayState() const { return displayState_; }

private:
    std::vector<engine::Ref<StateChangeGuiReadout>> states_;
    DisplayState displayState_ = DisplayState::Hint;
};

} // namespace ZestLib
