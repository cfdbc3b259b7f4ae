// UnlockHelper: brings the unlocked state of the reward items below an area up to date, and their locks.
#pragma once

#include "engine/core/Component.h"
#include "engine/transform/Transform.h"

class UnlockHelper : public engine::Behaviour {
public:
    static constexpr const char* kLockBindingName = "LockBinding";

    engine::Ref<engine::Transform> selectedRoot;

    /// For every active UnlockItem below the area (else below selectedRoot) that stands for a reward with
    /// a description: its state from the reward manager, then every enabled Binding below its child
    /// "LockBinding".
    void RefreshUnLockedItems(engine::Transform* selectedArea);

protected:
    void Start() override { RefreshUnLockedItems(nullptr); }
};

