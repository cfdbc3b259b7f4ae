/*
 * Moves an index over the children of a list's object and pushes the item found there into the
 * outlet. Next, Prior, Random and Restart all end in SetIndex, which stores the index and
 * refreshes; Refresh asks Current, and Current asks IsFinished first, so a finished iterator
 * leaves the outlet with its last contents. Random order comes from a shuffled sequence of indices
 * that is used up one by one and then replaced.
 */
#include "foundation/values/ListIterator.h"

#include "foundation/values/ValueUtilities.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void ListIterator::SetIndex(int index) {
    _index = index;
    Refresh();
}

bool ListIterator::IsFinished() const {
    const ListValue* l = list.Get();
    // Any index before the first item counts as finished, so Prior past the start never reads outside.
    if (!l || _index < 0 || _index >= l->Owner()->ChildCount()) return true;
    // A looping iterator does not finish through random passes, however many have been completed.
    return !loop && _randomSequencesCompleted >= sequencesToComplete;
}

ValueBase* ListIterator::Current() {
    if (IsFinished()) return nullptr;
    ValueBase* item = list->Owner()->GetChild(_index)->GetComponent<ValueBase>();
    if (selector.empty() || !item) return item;
    // The form is held in a local because SelectToken returns a pointer that may lie inside it;
    // the token is copied out before use.
    const Json form = item->Save();
    const Json* picked = ValueJson::SelectToken(form, selector);
    const Json token = picked ? *picked : Json();
    if (selected_ && selectedIndex_ == _index && engine::JsonEquals(selectedToken_, token)) return selected_.Get();
    // The cached value's object belongs to this iterator, so it is destroyed before a new one
    // takes its place, and again in OnDestroy for the last one.
    if (selected_ && GetWorld()) GetWorld()->Destroy(selected_->Owner());
    selected_.Reset(GetWorld() ? ValueBase::Create(*GetWorld(), token, true, "Selected") : nullptr);
    selectedIndex_ = _index;
    selectedToken_ = token;
    return selected_.Get();
}

Json ListIterator::CurrentValue() {
    if (IsFinished()) return Json();
    ValueBase* item = list->Owner()->GetChild(_index)->GetComponent<ValueBase>();
    if (!item) return Json();
    Json form = item->Save();
    if (selector.empty()) return form;
    const Json* picked = ValueJson::SelectToken(form, selector);
    return picked ? *picked : Json();
}

void ListIterator::Refresh() {
    ValueBase* outlet = valueOutlet.Get();
    if (!outlet) return;
    if (ValueBase* current = Current()) ValueUtilities::OverrideValues(outlet, current, outlet->Owner()->ChildCount() == 0);
}

void ListIterator::Next() {
    SetIndex(_index + 1);
    // The step past the end refreshes nothing, as that index counts as finished; the wrap then
    // refreshes with the first item. Going from 2 in a list of three passes through 3 to 0.
    if (loop && list && _index == list->Owner()->ChildCount()) SetIndex(0);
}

void ListIterator::Prior() {
    SetIndex(_index - 1);
    if (loop && list && _index < 0) SetIndex(list->Owner()->ChildCount() - 1);
}

void ListIterator::Restart() { SetIndex(-1); }

void ListIterator::NewPass(int n) {
    _randomSequence.clear();
    _randomSequenceIndex = 0;
    // Insertion shuffle: k goes to a random place among the k already there or after them, so each
    // index occurs once. For n = 3, places 0, 0 and 1 give [0], [1, 0] and [1, 2, 0].
    for (int k = 0; k < n; ++k) _randomSequence.insert(_randomSequence.begin() + engine::Random::Range(0, k + 1), k);
}

void ListIterator::Random() {
    if (!list) return;
    const int n = list->Owner()->ChildCount();
    if (n == 0) return;
    const bool usedUp = _randomSequenceIndex >= static_cast<int>(_randomSequence.size());
    if (static_cast<int>(_randomSequence.size()) != n || usedUp) {
        // A pass is counted on the call after its last item, not on the last item itself. With
        // three items and one pass to complete, calls one to three show items, and the fourth
        // makes a non-looping iterator finished. A pass cut short by a changed child count is not
        // counted.
        if (usedUp && !_randomSequence.empty()) ++_randomSequencesCompleted;
        NewPass(n);
    }
    SetIndex(_randomSequence[static_cast<std::size_t>(_randomSequenceIndex)]);
    ++_randomSequenceIndex;
}

void ListIterator::OnDestroy() {
    if (selected_ && GetWorld()) GetWorld()->Destroy(selected_->Owner());
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ListIterator) {
    using ZestLib::ListIterator;
    type.Base<engine::Component>()
        .Field("list", &ListIterator::list)
        .Field("selector", &ListIterator::selector)
        .Field("valueOutlet", &ListIterator::valueOutlet)
        .Field("loop", &ListIterator::loop)
        .Field("sequencesToComplete", &ListIterator::sequencesToComplete)
        .Field("_randomSequence", &ListIterator::_randomSequence)
        .Property("Index", &ListIterator::Index, &ListIterator::SetIndex)
        .Property("Current", &ListIterator::Current)
        .Property("CurrentValue", &ListIterator::CurrentValue)
        .Property("IsFinished", &ListIterator::IsFinished)
        .Method("Next", &ListIterator::Next)
        .Method("Prior", &ListIterator::Prior)
        .Method("Random", &ListIterator::Random)
        .Method("Restart", &ListIterator::Restart);
}
