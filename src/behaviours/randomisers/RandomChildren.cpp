/*
 * Collects the children whose ids are not yet among the used ones, draws one and records it;
 * children are read anew on each call, so later additions join the draw.
 */
#include "behaviours/randomisers/RandomChildren.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

engine::Transform* RandomChildren::NextRandomChild() {
    std::vector<engine::Transform*> unused;
    for (auto& child : Owner()->Children()) {
        const auto id = child->GetTransform()->Id();
        if (std::none_of(_usedChildren.begin(), _usedChildren.end(), [&](const auto& used) { return used.Id() == id; }))
            unused.push_back(child->GetTransform());
    }
    // The empty case is handled first because there is no index to draw from an empty list.
    engine::Transform* pick =
        unused.empty() ? nullptr : unused[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unused.size())))];
    // A null pick is recorded too, so the list keeps growing after the children run out.
    _usedChildren.emplace_back(pick);
    return pick;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::RandomChildren) {
    using T = ZestLib::RandomChildren;
    type.Base<engine::Behaviour>().Field("_usedChildren", &T::_usedChildren).Method("NextRandomChild", &T::NextRandomChild);
}
