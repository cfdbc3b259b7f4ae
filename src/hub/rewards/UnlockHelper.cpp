/*
 * Copies the reward manager's unlocked states into the reward items below an area, then refreshes
 * the bindings on their locks. Start does this once for selectedRoot; other calls may name an
 * area.
 */
#include "hub/rewards/UnlockHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "hub/rewards/RewardManager.h"
#include "hub/rewards/UnlockItem.h"
#include "scripting/bindings/Binding.h"

void UnlockHelper::RefreshUnLockedItems(engine::Transform* selectedArea) {
    engine::Transform* area = selectedArea ? selectedArea : selectedRoot.Get();
    if (!area) return;
    RewardManager* rewards = nullptr;
    for (UnlockItem* item : area->Owner()->GetComponentsInChildren<UnlockItem>()) {
        Reward& reward = item->rewardinfo;
        if (reward.Group.empty() || reward.Group == "None" || reward.Description.empty()) continue;
        // Fetched at the first item that needs it, so an area without rewards never asks for the
        // manager.
        if (!rewards && !(rewards = RewardManager::Instance())) return;
        // A missing value is not equal to true, so an unknown ID counts as locked.
        reward.isUnlock = rewards->IsUnlocked(reward.ItemID) == true;
        if (engine::SceneObject* lock = item->Owner()->Find(kLockBindingName))
            for (ZestLib::Binding* binding : lock->GetComponentsInChildren<ZestLib::Binding>(true))
                if (binding->Enabled()) binding->Refresh();
    }
}


ZS_REFLECT(UnlockHelper) {
    using H = UnlockHelper;
    type.Base<engine::Behaviour>()
        .Field("selectedRoot", &H::selectedRoot)
        .Method("RefreshUnLockedItems", &H::RefreshUnLockedItems);
}
