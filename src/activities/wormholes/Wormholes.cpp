/*
 * Deals values from a prepared sequence: GetRandomValue reads the list on first use, builds a new
 * sequence when the current one is used up, and hands out the entry at index_. sinceCorrect_
 * counts the values since the last correct one and can overrule an entry. Each warning is logged
 * once per object.
 */
#include "activities/wormholes/Wormholes.h"

#include "foundation/extensions/ListExtensions.h"
#include "foundation/values/ValueUtilities.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

std::vector<ZestLib::ValueBase*> Wormholes::IncorrectValues() const {
    std::vector<ZestLib::ValueBase*> out;
    for (const auto& v : incorrect_) out.push_back(v.Get());
    return out;
}

// Marks the list as read even when it is missing or empty, so a list changed later is noticed only
// through another call. sinceCorrect_ is kept, so the bound also holds across questions.
void Wormholes::ResetForGetNextQuesion() {
    sequence_.clear();
    index_ = 0;
    correct_.Reset(nullptr);
    incorrect_.clear();
    read_ = true;
    if (!list) return;
    const std::vector<ZestLib::ValueBase*> items = list->Items();
    if (items.empty()) return;
    correct_.Reset(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) incorrect_.emplace_back(items[i]);
}

void Wormholes::BuildSequence() {
    int total = totalNumberEachRandomSequence;
    if (total < 1) {
        if (!warnedTotal_) engine::Debug::LogWarning("Wormholes: a sequence of " + std::to_string(total) + " is taken as 1", this);
        warnedTotal_ = true;
        total = 1;
    }
    // Clamped to the sequence length: 6 correct of 4 means all 4.
    const int correct = std::clamp(correctNumberEachRandomSequence, 0, total);
    sequence_.clear();
    index_ = 0;
    if (incorrect_.empty() && !warnedAllCorrect_) {
        engine::Debug::LogWarning("Wormholes: no incorrect values; every one handed out is the correct one", this);
        warnedAllCorrect_ = true;
    }
    // Filled with incorrect values first, which may repeat; the chosen positions are then
    // overwritten with the correct one.
    for (int i = 0; i < total; ++i)
        sequence_.push_back(incorrect_.empty() ? correct_ : incorrect_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(incorrect_.size())))]);
    if (auto positions = ZestLib::ListExtensions::RandomIndices(sequence_, correct))
        for (int p : *positions) sequence_[static_cast<std::size_t>(p)] = correct_;
}

ZestLib::ValueBase* Wormholes::GetRandomValue() {
    if (!list) {
        engine::Debug::LogError("GetRandomValue called on Question but Question has no values", this);
        return nullptr;
    }
    if (!read_) ResetForGetNextQuesion();
    if (sequence_.empty() || index_ >= sequence_.size()) BuildSequence();
    const int total = std::max(totalNumberEachRandomSequence, 1);
    // With a maximum of 3 and a length of 4, three incorrect values in a row force the fourth to
    // be correct. With a length of 2 the bound drops to 2. Since an entry is overwritten, a
    // sequence can hold more correct values than its set number.
    if (sinceCorrect_ >= std::min(maxNumberBetweenCorrects, total)) sequence_[index_] = correct_;

    ZestLib::ValueBase* value = sequence_[index_].Get();
    const bool isCorrect = value && value == correct_.Get();
    sinceCorrect_ = isCorrect ? 0 : sinceCorrect_ + 1;
    current_.Reset(value);
    ++index_;
    if (valueOutlet && value)
        ZestLib::ValueUtilities::OverrideValues(valueOutlet.Get(), value, valueOutlet->Owner()->ChildCount() == 0);
    return value;
}

ZS_REFLECT(Wormholes) {
    using T = Wormholes;
    type.Base<engine::Behaviour>()
        .Field("list", &T::list)
        .Field("valueOutlet", &T::valueOutlet)
        .Field("correctNumberEachRandomSequence", &T::correctNumberEachRandomSequence)
        .Field("maxNumberBetweenCorrects", &T::maxNumberBetweenCorrects)
        .Field("totalNumberEachRandomSequence", &T::totalNumberEachRandomSequence)
        .Property("CorrectValue", &T::CorrectValue)
        .Property("IncorrectValues", &T::IncorrectValues)
        .Property("CurrentValue", &T::CurrentValue)
        .Method("ResetForGetNextQuesion", &T::ResetForGetNextQuesion)
        .Method("GetRandomValue", &T::GetRandomValue);
}
