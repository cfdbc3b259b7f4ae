// ListIterator: walks a ListValue in order (optionally looping) or in random passes, copying the
// current item into an outlet value.
#pragma once

#include "foundation/values/ListValue.h"

#include <string>
#include <vector>

namespace ZestLib {

class ListIterator : public engine::Component {
public:
    engine::Ref<ListValue> list;
    /// A token path inside each item (empty: the whole item).
    std::string selector;
    engine::Ref<ValueBase> valueOutlet;
    bool loop = false;
    /// Random passes after which a non-looping iterator is finished.
    int sequencesToComplete = 1;
    std::vector<int> _randomSequence;

    int Index() const { return _index; }
    /// Stores the index and refreshes the outlet.
    void SetIndex(int index);
    /// The item's value at Index (inactive children count), or, with a selector, one value built from
    /// the selected token: kept while the index and that token stay the same, so reading every frame
    /// makes nothing new. Null when finished.
    ValueBase* Current();
    /// The item's JSON form, or the selected token; null when finished.
    Json CurrentValue();
    /// No list, before the first item, past the last, or (not looping) the random passes done.
    bool IsFinished() const;

    void Next();
    void Prior();
    void Random();
    /// Back before the first item; the random pass and its counters stay.
    void Restart();

    void OnDestroy() override;

private:
    void Refresh();
    void NewPass(int n);

    int _index = -1;
    int _randomSequenceIndex = 0;
    int _randomSequencesCompleted = 0;
    engine::Ref<ValueBase> selected_;
    int selectedIndex_ = -1;
    Json selectedToken_;
};

} // namespace ZestLib
