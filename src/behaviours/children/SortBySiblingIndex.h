// SortBySiblingIndex: each frame its object's sorting group takes the object's sibling index as its
// order, so later siblings draw on top.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SortingGroup.h"

class SortBySiblingIndex : public engine::Behaviour {
protected:
    void Update() override;

private:
    /// The object's sorting group, added when missing, found on first use.
    engine::Ref<engine::SortingGroup> __sortingGroup;
};
