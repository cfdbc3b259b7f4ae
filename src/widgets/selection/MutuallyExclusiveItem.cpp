/*
 * Holds the selected state of one choice and reports its changes through events, leaving
 * exclusivity to the set it registers with in Start. Select passes the item to the set, which in
 * turn calls Deselect on the others.
 */
#include "widgets/selection/MutuallyExclusiveItem.h"

#include "widgets/selection/MutuallyExclusiveSet.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Tessel::Tidbits {

using ZestLib::EventExtensions;

void MutuallyExclusiveItem::Start() {
    auto* set = GetComponentInParent<MutuallyExclusiveSet>();
    if (!set) {
        engine::Debug::LogError("A MutuallyExclusiveItem existed, but a corresponding Set could not be found: " +
                                    Owner()->Name() + ". Destroying the item.",
                                this);
        // set_ is still empty here, so OnDestroy has no set to leave.
        GetWorld()->Destroy(this);
        return;
    }
    set_.Reset(set);
    set->RegisterItem(this);
}

void MutuallyExclusiveItem::OnDestroy() {
    if (auto* set = set_.Get()) set->DeRegisterItem(this);
}

void MutuallyExclusiveItem::Select() {
    // The flag goes first so that listeners read the new state. The set is told last, so during
    // OnSelectEvent the previously selected item can still read as selected. Before Start has
    // found a set, only the item's own event is raised.
    isSelected_ = true;
    EventExtensions::SafeInvoke(OnSelectEvent);
    if (auto* set = set_.Get()) set->HandleNewSelection(this);
}

void MutuallyExclusiveItem::Deselect() {
    if (isSelected_) {
        // Cleared before the event, so a listener that calls Deselect again does not raise
        // OnJumpOutEvent twice.
        isSelected_ = false;
        EventExtensions::SafeInvoke(OnJumpOutEvent);
    }
    EventExtensions::SafeInvoke(OnDeSelectEvent);
}

void MutuallyExclusiveItem::ToggleSelection() {
    if (isSelected_)
        Deselect();
    else
        Select();
}

void MutuallyExclusiveItem::SelectionConfirmed() {
    EventExtensions::SafeInvoke(OnSelectionConfirmed);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::MutuallyExclusiveItem) {
    using T = Tessel::Tidbits::MutuallyExclusiveItem;
    type.Base<engine::Behaviour>()
        .Field("OnSelectEvent", &T::OnSelectEvent)
        .Field("OnDeSelectEvent", &T::OnDeSelectEvent)
        .Field("OnJumpOutEvent", &T::OnJumpOutEvent)
        .Field("OnSelectionConfirmed", &T::OnSelectionConfirmed)
        .Property("IsSelected", &T::IsSelected)
        .Method("Select", &T::Select)
        .Method("Deselect", &T::Deselect)
        .Method("ToggleSelection", &T::ToggleSelection)
        .Method("SelectionConfirmed", &T::SelectionConfirmed);
}
