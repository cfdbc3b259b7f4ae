// RelativeFrequencyList: draws one of its direct children, each as likely as its weight; a child that is a
// list itself is drawn from in turn.
#pragma once

#include "hub/track/IFrequency.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <vector>

class RelativeFrequencyList : public engine::Behaviour, public IFrequency {
public:
    /// Nested lists deeper than this are taken for a loop and give none.
    static constexpr int kMaxDepth = 8;

    struct RandomFloatIndex {
        float StartKey = 0;
        float EndKey = 0;
        engine::Ref<engine::SceneObject> Value;
    };

    /// Its own weight as an entry of an enclosing list.
    float frequency = 1;

    float Frequency() const override { return frequency; }
    float MaxRandomKey() const { return maxRandomKey_; }
    const std::vector<RandomFloatIndex>& Indices() const { return _randomFloatIndices; }

    /// Reads the entries from the active direct children; later changes of the children are not seen.
    void BuildRandomIndices();
    engine::SceneObject* GetRandomElement();
    template <class T>
    T* GetRandomElement() {
        engine::SceneObject* o = GetRandomElement();
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    engine::SceneObject* Draw(int depth);

    std::vector<RandomFloatIndex> _randomFloatIndices;
    float maxRandomKey_ = 0;
    bool built_ = false;
};
