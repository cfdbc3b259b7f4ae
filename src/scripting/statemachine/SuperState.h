// SuperState: reports entering and leaving a group of states of the nearest machine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace ZestLib {

class MachineState;
class StateMachine;

class SuperState : public engine::Behaviour {
public:
    engine::SceneEvent<> onEntered;
    engine::SceneEvent<> onExited;
    std::vector<engine::Ref<MachineState>> subStates;

    bool In(const MachineState* state) const;
    /// In() of the active state of the nearest machine.
    bool ActiveIn() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnStateChanging(MachineState* from, MachineState* to);

    engine::Ref<StateMachine> machine_;
    engine::Connection connection_;
};

} // namespace ZestLib
