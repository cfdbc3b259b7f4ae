// AnimationEventDEPRECATED: animation events call it with an index; it raises the scene event at that index.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessel::Tidbits {

class AnimationEventDEPRECATED : public engine::Behaviour {
public:
    /// One event per animation point; empty entries are allowed.
    std::vector<std::unique_ptr<engine::SceneEvent<>>> OnAnimate;

    /// Raised directly; an index outside the array or at an empty entry does nothing.
    void OnReachPointInAnimation(std::int32_t index);
};

} // namespace Tessel::Tidbits
