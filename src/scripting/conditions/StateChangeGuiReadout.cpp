/*
 * Each readout listens to the state machine of the block beside it and reports itself to a shared
 * manager, which keeps one entry per readout. Start subscribes and reports once, each state change
 * reports again, and OnDestroy ends the subscription. The manager stores the readout itself, not
 * the state that was entered.
 */
#include "scripting/conditions/StateChangeGuiReadout.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "scripting/conditions/Block.h"
#include "scripting/statemachine/StateMachine.h"

#include <algorithm>

namespace ZestLib {

void StateChangeGuiReadout::Start() {
    block_.Reset(GetComponent<ZestLib::Block>());
    if (ZestLib::Block* b = block_.Get())
        if (StateMachine* m = b->stateMachine.Get()) {
            // Kept apart from block_, because SetBlock may change the block later while the
            // listener must come off the machine it was added to.
            listened_.Reset(m);
            connection_ = m->onStateChanged.AddListener(this, [this] { HandleStateChange(); });
        }
    // Registers at once, even when there is no block or machine to listen to.
    HandleStateChange();
}

void StateChangeGuiReadout::OnDestroy() {
    if (StateMachine* m = listened_.Get()) m->onStateChanged.RemoveListener(connection_);
    listened_.Reset();
    connection_ = {};
}

void StateChangeGuiReadout::HandleStateChange() {
    if (auto* manager = StateChangeGuiReadoutManager::Instance()) manager->HandleStateChange(this);
}

void StateChangeGuiReadoutManager::HandleStateChange(StateChangeGuiReadout* stateMachine) {
    // A null argument would otherwise compare equal to an entry whose readout is gone.
    if (!stateMachine) return;
    const bool known = std::any_of(states_.begin(), states_.end(), [&](const auto& r) { return r.Get() == stateMachine; });
    if (!known) states_.emplace_back(stateMachine);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DisplayState) {
    using D = ZestLib::DisplayState;
    type.Enum("Hint", D::Hint).Enum("Show", D::Show).Enum("Hide", D::Hide);
}
ZS_REFLECT(ZestLib::StateChangeGuiReadout) {
    using R = ZestLib::StateChangeGuiReadout;
    type.Base<engine::Behaviour>().Property("Block", &R::Block, &R::SetBlock).Method("HandleStateChange", &R::HandleStateChange);
}
ZS_REFLECT(ZestLib::StateChangeGuiReadoutManager) {
    using M = ZestLib::StateChangeGuiReadoutManager;
    type.Base<engine::Behaviour>()
        .Field("readouts", &M::readouts)
        .Field("hotKeysReleased", &M::hotKeysReleased)
        .Method("HandleStateChange", &M::HandleStateChange);
}
