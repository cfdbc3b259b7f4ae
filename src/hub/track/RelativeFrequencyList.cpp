/*
 * Lays the weights of the active children end to end as ranges, draws a key between 0 and their
 * sum, and takes the child whose range holds it. The ranges are built at the first draw and kept
 * until BuildRandomIndices is called again.
 */
#include "hub/track/RelativeFrequencyList.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void RelativeFrequencyList::BuildRandomIndices() {
    built_ = true;
    _randomFloatIndices.clear();
    float total = 0;
    std::vector<IFrequency*> entries;
    for (const auto& child : Owner()->Children()) {
        if (!child->ActiveSelf()) continue;
        entries.clear();
        child->GetComponents(entries);
        // A child with two weighted components gets two entries, so its chances add up.
        for (IFrequency* entry : entries) {
            float weight = entry->Frequency();
            // Written as a negation so that NaN is caught too; it would otherwise spoil the total
            // and every later range.
            if (!(weight >= 0)) {
                engine::Debug::LogWarning("The weight of " + child->Name() + " in " + Owner()->Name() + " is below 0 and counts as 0.", this);
                weight = 0;
            }
            // Weights 1 and 3 give the ranges 0 to 1 and 1 to 4, so a key of 2.5 picks the second
            // child.
            _randomFloatIndices.push_back({total, total + weight, engine::Ref<engine::SceneObject>(child.get())});
            total += weight;
        }
    }
    maxRandomKey_ = total;
}

engine::SceneObject* RelativeFrequencyList::GetRandomElement() { return Draw(0); }

engine::SceneObject* RelativeFrequencyList::Draw(int depth) {
    if (!built_) BuildRandomIndices();
    const RandomFloatIndex* chosen = nullptr;
    if (depth < kMaxDepth) {
        const float key = engine::Random::Range(0.0f, maxRandomKey_);
        for (const auto& entry : _randomFloatIndices) {
            // A key of exactly 0 belongs to no half-open range: it takes the first entry with weight.
            if (entry.EndKey > entry.StartKey && (key == 0 || (entry.StartKey < key && key <= entry.EndKey))) {
                chosen = &entry;
                break;
            }
        }
    }
    engine::SceneObject* result = chosen ? chosen->Value.Get() : nullptr;
    // This covers an empty list, weights that are all 0, a nesting that is too deep and an entry
    // whose object can no longer be reached.
    if (!result) {
        engine::Debug::LogError("Failed to get a random element from " + Owner()->Name() +
                                    ". The children elements need to implement IFrequency.",
                                this);
        return nullptr;
    }
    if (auto* inner = result->GetComponent<RelativeFrequencyList>(); inner && inner != this) return inner->Draw(depth + 1);
    return result;
}

ZS_REFLECT(RelativeFrequencyList) {
    using T = RelativeFrequencyList;
    type.Base<engine::Behaviour>()
        .Field("frequency", &T::frequency)
        .Property("MaxRandomKey", &T::MaxRandomKey)
        .Method("BuildRandomIndices", &T::BuildRandomIndices)
        .Method("GetRandomElement", static_cast<engine::SceneObject* (T::*)()>(&T::GetRandomElement));
}
