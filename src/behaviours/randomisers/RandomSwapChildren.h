// RandomSwapChildren: trades each child of its parents for a random child of a random one of them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/transform/Transform.h"

#include <vector>

class RandomSwapChildren : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> parents;

    /// For each child C of each parent P: draws a parent Q and a child D of it; D moves under P and C under
    /// Q, keeping world poses. A drawn parent without children, and a trade that would put an object inside
    /// its own subtree, are skipped.
    void RandomChildren();
};
