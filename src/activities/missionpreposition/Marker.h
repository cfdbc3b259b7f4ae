// Marker: the markers that show the drop places of a preposition scene, faded out or shown again together.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
class SpriteRenderer;
} // namespace engine

class Marker : public engine::Behaviour {
public:
    static constexpr const char* kFadeOutState = "MarkerFadeOut";

    std::vector<engine::Ref<engine::SpriteRenderer>> Markers;
    std::vector<engine::Ref<engine::Animator>> MarkerFadeOut;

    void MarkersFadeOut();
    /// White again, the fade animators off.
    void MarkersShown();
};
