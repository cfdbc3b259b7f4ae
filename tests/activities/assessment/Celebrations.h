// How many celebration characters a celebration shows, counted from all hidden.
#pragma once

#include "engine/core/SceneObject.h"

#include <functional>

namespace assessment_testing {

inline int ShownBy(engine::SceneObject* characters, const std::function<void()>& celebrate) {
    for (const auto& c : characters->Children()) c->SetActive(false);
    celebrate();
    int active = 0;
    for (const auto& c : characters->Children()) active += c->ActiveSelf() ? 1 : 0;
    return active;
}

} // namespace assessment_testing
