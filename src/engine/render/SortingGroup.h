// SortingGroup: draws the renderers below its object as one unit at its own layer and order.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/SortingLayer.h"

#include <string>

namespace engine {

/// Inside a group the renderers sort among themselves; nested groups sort inside their parent group.
class SortingGroup : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    const std::string& SortingLayerName() const { return sortingLayer_.Name(); }
    void SetSortingLayerName(std::string name) { sortingLayer_.SetName(std::move(name)); }
    int SortingLayerValue() const { return sortingLayer_.Value(); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    SortingLayerRef sortingLayer_;
    int sortingOrder_ = 0;
};

} // namespace engine
