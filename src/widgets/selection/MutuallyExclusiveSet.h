// MutuallyExclusiveSet: a radio group over the items below it, in scene order, with wrap-around stepping.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

#include <vector>

namespace Tessel::Tidbits {

class MutuallyExclusiveItem;

/// Items are ordered by their parent's sibling index, then their own (a stable sort, redone on every
/// registration), so two rows of items read row by row. At most one item is selected.
class MutuallyExclusiveSet : public engine::Behaviour {
    ZS_REFLECT_FRIEND(MutuallyExclusiveSet);

public:
    bool selectFirstByDefault = false;
    /// The new current item's object, when the current item changes.
    ZestLib::SceneObjectEvent onSelectionChanged;
    /// The item's object, on every selection, changed or not.
    ZestLib::SceneObjectEvent onSelectionClick;

    MutuallyExclusiveItem* currentlySelected() const { return currentlySelected_.Get(); }
    /// Raises onSelectionClick, then onSelectionChanged when the item differs from the current one.
    void SetCurrentlySelected(MutuallyExclusiveItem* item);
    bool IsLastItem() const;

    std::vector<MutuallyExclusiveItem*> GetSelected() const;
    std::vector<MutuallyExclusiveItem*> GetUnselected() const;
    const std::vector<engine::Ref<MutuallyExclusiveItem>>& GetSelectables() const { return items_; }

    void RegisterItem(MutuallyExclusiveItem* item);
    void DeRegisterItem(MutuallyExclusiveItem* item);
    /// Makes item current and tells every other item to deselect.
    void HandleNewSelection(MutuallyExclusiveItem* item);

    /// The item after the current one, the first after the last or when none is current.
    void Next();
    /// The item before the current one, the last before the first or when none is current.
    void Previous();
    void SelectionConfirmed();

protected:
    void Update() override;

private:
    /// Position of the current item among the registered ones; -1 when none.
    int CurrentIndex() const;
    std::vector<MutuallyExclusiveItem*> Filter(bool selected) const;

    engine::Ref<MutuallyExclusiveItem> currentlySelected_;
    std::vector<engine::Ref<MutuallyExclusiveItem>> items_;
};

} // namespace Tessel::Tidbits
