// StateAction: a small action run when its state is entered or left; two ready-made ones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "scripting/statemachine/IStateAware.h"

namespace ZestLib {

class StateAction : public engine::Behaviour, public IStateAware {
public:
    void DoEntered() override {}
    void DoExited() override {}
};

/// On entry, destroys every child of `target` (they are detached at once).
class DestroyChildren : public StateAction {
public:
    engine::Ref<engine::SceneObject> target;
    void DoEntered() override;
};

/// On entry enables, on exit disables, every behaviour under `targetObject` of `targetBehaviour`'s type
/// (subtypes included); `targetBehaviour` serves only as a sample of the type.
class EnableBehavioursInChildren : public StateAction {
public:
    engine::Ref<engine::SceneObject> targetObject;
    engine::Ref<engine::Component> targetBehaviour;
    void DoEntered() override { SetAll(true); }
    void DoExited() override { SetAll(false); }

private:
    void SetAll(bool enabled);
};

} // namespace ZestLib
