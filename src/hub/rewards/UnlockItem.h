// UnlockItem: marks a UI item as standing for one reward.
#pragma once

#include "engine/core/Component.h"
#include "hub/rewards/Reward.h"

class UnlockItem : public engine::Behaviour {
public:
    /// Set in the scene; the group "None" marks an item that stands for no reward.
    Reward rewardinfo = NoReward();

private:
    static Reward NoReward() {
        Reward none;
        none.Group = "None";
        return none;
    }
};

