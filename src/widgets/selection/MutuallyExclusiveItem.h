// MutuallyExclusiveItem: one choice of a radio group; it joins the nearest set on itself or above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

namespace Tessel::Tidbits {

class MutuallyExclusiveSet;

class MutuallyExclusiveItem : public engine::Behaviour {
    ZS_REFLECT_FRIEND(MutuallyExclusiveItem);

public:
    engine::SceneEvent<> OnSelectEvent;
    /// Raised whenever the item is told to deselect, selected or not.
    engine::SceneEvent<> OnDeSelectEvent;
    /// Raised when a selected item loses its selection.
    engine::SceneEvent<> OnJumpOutEvent;
    engine::SceneEvent<> OnSelectionConfirmed;

    bool IsSelected() const { return isSelected_; }
    MutuallyExclusiveSet* Set() const { return set_.Get(); }

    void Select();
    /// Leaves the set's current item as it is.
    void Deselect();
    void ToggleSelection();
    /// Raises OnSelectionConfirmed whether selected or not.
    void SelectionConfirmed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool isSelected_ = false;
    engine::Ref<MutuallyExclusiveSet> set_;
};

} // namespace Tessel::Tidbits
