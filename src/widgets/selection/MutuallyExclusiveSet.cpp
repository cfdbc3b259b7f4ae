/*
 * Keeps a sorted list of registered items and a handle to the current one, and makes a new
 * selection push the others out. Selection normally starts at an item: its Select calls
 * HandleNewSelection, which records the item, raises the set's events and then deselects the rest.
 * Next, Previous and the default choice in Update go through the item's Select too, so they take
 * the same path. The current handle and the items' own selected flags are separate state, and
 * deselecting an item does not clear the handle.
 */
#include "widgets/selection/MutuallyExclusiveSet.h"

#include "widgets/selection/MutuallyExclusiveItem.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace Tessel::Tidbits {
namespace {

// A missing item or parent counts as place 0, so destroyed items can still be compared during a
// sort.
int ParentPlace(const MutuallyExclusiveItem* item) {
    const engine::SceneObject* parent = item ? item->Owner()->Parent() : nullptr;
    return parent ? parent->GetSiblingIndex() : 0;
}

int OwnPlace(const MutuallyExclusiveItem* item) { return item ? item->Owner()->GetSiblingIndex() : 0; }

} // namespace

// Changes only the handle and raises events; the items' selected flags are left alone. A null item
// clears the handle and passes a null object to the listeners.
void MutuallyExclusiveSet::SetCurrentlySelected(MutuallyExclusiveItem* item) {
    const engine::Ref<MutuallyExclusiveItem> old = currentlySelected_;
    currentlySelected_.Reset(item);
    engine::SceneObject* object = item ? item->Owner() : nullptr;
    ZestLib::EventExtensions::SafeInvoke(onSelectionClick, object);
    if (old.Id() != currentlySelected_.Id()) ZestLib::EventExtensions::SafeInvoke(onSelectionChanged, object);
}

int MutuallyExclusiveSet::CurrentIndex() const {
    const MutuallyExclusiveItem* current = currentlySelected_.Get();
    if (!current) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Get() == current) return static_cast<int>(i);
    // Also reached when the current item exists but is no longer registered.
    return -1;
}

bool MutuallyExclusiveSet::IsLastItem() const {
    const int i = CurrentIndex();
    return i >= 0 && i + 1 == static_cast<int>(items_.size());
}

std::vector<MutuallyExclusiveItem*> MutuallyExclusiveSet::Filter(bool selected) const {
    std::vector<MutuallyExclusiveItem*> out;
    for (const auto& ref : items_)
        if (auto* item = ref.Get(); item && item->IsSelected() == selected) out.push_back(item);
    return out;
}

std::vector<MutuallyExclusiveItem*> MutuallyExclusiveSet::GetSelected() const { return Filter(true); }
std::vector<MutuallyExclusiveItem*> MutuallyExclusiveSet::GetUnselected() const { return Filter(false); }

void MutuallyExclusiveSet::RegisterItem(MutuallyExclusiveItem* item) {
    if (!item) return;
    // Registering an item twice has no effect, so each one is told to deselect once per selection.
    for (const auto& ref : items_)
        if (ref.Get() == item) return;
    items_.emplace_back(item);
    // Parent places decide first: an item at place 5 under parent 0 comes before one at place 0
    // under parent 1.
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        const int pa = ParentPlace(a.Get()), pb = ParentPlace(b.Get());
        return pa != pb ? pa < pb : OwnPlace(a.Get()) < OwnPlace(b.Get());
    });
}

void MutuallyExclusiveSet::DeRegisterItem(MutuallyExclusiveItem* item) {
    // A destroyed item's handle already reads empty, so empty handles go too.
    std::erase_if(items_, [item](const auto& ref) { return !ref.Get() || ref.Get() == item; });
}

void MutuallyExclusiveSet::HandleNewSelection(MutuallyExclusiveItem* item) {
    // Done before the loop, so the set's listeners run while the previous item may still read as
    // selected.
    SetCurrentlySelected(item);
    // A listener may add or remove items; the items as they stood are told.
    const std::vector<engine::Ref<MutuallyExclusiveItem>> items = items_;
    for (const auto& ref : items)
        if (auto* other = ref.Get(); other && other != item) other->Deselect();
}

void MutuallyExclusiveSet::Next() {
    if (items_.empty()) return;
    const int i = CurrentIndex();
    // With three items and the current at 2, 2 + 1 is not below 3, so the first is taken; an index
    // of -1 leads there as well.
    MutuallyExclusiveItem* next = (i >= 0 && i + 1 < static_cast<int>(items_.size())) ? items_[i + 1].Get() : items_.front().Get();
    if (next) next->Select();
}

void MutuallyExclusiveSet::Previous() {
    if (items_.empty()) return;
    // Index 0 becomes -1 and no current item becomes -2; both are negative and wrap to the last
    // item.
    const int i = CurrentIndex() - 1;
    MutuallyExclusiveItem* previous = i < 0 ? items_.back().Get() : items_[i].Get();
    if (previous) previous->Select();
}

void MutuallyExclusiveSet::SelectionConfirmed() {
    // GetSelected returns its own list, so a listener that registers or removes items does not
    // disturb this loop.
    for (MutuallyExclusiveItem* item : GetSelected()) ZestLib::EventExtensions::SafeInvoke(item->OnSelectionConfirmed);
}

void MutuallyExclusiveSet::Update() {
    // Checked on every update, so the first item is also chosen again once the current one is
    // destroyed. An item that was merely deselected stays current and blocks this.
    if (!selectFirstByDefault || currentlySelected_.Get() || items_.empty()) return;
    MutuallyExclusiveItem* first = items_.front().Get();
    if (!first) return;
    // Because the handle is set beforehand, SetCurrentlySelected sees no change when Select
    // reaches it: the default choice raises onSelectionClick but not onSelectionChanged.
    currentlySelected_.Reset(first);
    first->Select();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::MutuallyExclusiveSet) {
    using T = Tessel::Tidbits::MutuallyExclusiveSet;
    type.Base<engine::Behaviour>()
        .Field("_currentlySelected", &T::currentlySelected_)
        .Field("selectFirstByDefault", &T::selectFirstByDefault)
        .Field("onSelectionChanged", &T::onSelectionChanged)
        .Field("onSelectionClick", &T::onSelectionClick)
        .Property("currentlySelected", &T::currentlySelected, &T::SetCurrentlySelected)
        .Property("IsLastItem", &T::IsLastItem)
        .Method("Next", &T::Next)
        .Method("Previous", &T::Previous)
        .Method("SelectionConfirmed", &T::SelectionConfirmed)
        .Method("RegisterItem", &T::RegisterItem)
        .Method("DeRegisterItem", &T::DeRegisterItem)
        .Method("HandleNewSelection", &T::HandleNewSelection);
}
