// RandomChildren: hands out its object's children in random order, each once per component lifetime.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/transform/Transform.h"

#include <vector>

namespace ZestLib {

class RandomChildren : public engine::Behaviour {
public:
    /// Every pick so far, none included; nothing empties it.
    std::vector<engine::Ref<engine::Transform>> _usedChildren;

    /// A child not handed out yet, drawn uniformly; none once every child was given.
    engine::Transform* NextRandomChild();
};

} // namespace ZestLib
