// Wormholes: hands out values from a list in random sequences, a set number of them correct, with a
// bound on how many incorrect ones may come in a row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ValueBase.h"

#include <cstddef>
#include <vector>

/// Item 0 of `list` is the correct value, the others are incorrect. The count of values since the last
/// correct one carries across sequences.
class Wormholes : public engine::Behaviour {
public:
    engine::Ref<ZestLib::ListValue> list;
    /// Loads each value handed out.
    engine::Ref<ZestLib::ValueBase> valueOutlet;
    int correctNumberEachRandomSequence = 1;
    int maxNumberBetweenCorrects = 3;
    /// Taken as 1 when below it.
    int totalNumberEachRandomSequence = 4;

    ZestLib::ValueBase* CorrectValue() const { return correct_.Get(); }
    std::vector<ZestLib::ValueBase*> IncorrectValues() const;

    /// Forgets the sequence and reads the correct and incorrect values from the list again.
    void ResetForGetNextQuesion();
    /// The next value (also loaded into the outlet); null without a list. Reads the list first when it
    /// was not read yet.
    ZestLib::ValueBase* GetRandomValue();
    ZestLib::ValueBase* CurrentValue() const { return current_.Get(); }

private:
    void BuildSequence();

    engine::Ref<ZestLib::ValueBase> correct_;
    std::vector<engine::Ref<ZestLib::ValueBase>> incorrect_;
    std::vector<engine::Ref<ZestLib::ValueBase>> sequence_;
    std::size_t index_ = 0;
    int sinceCorrect_ = 0;
    engine::Ref<ZestLib::ValueBase> current_;
    bool read_ = false;
    bool warnedAllCorrect_ = false;
    bool warnedTotal_ = false;
};
