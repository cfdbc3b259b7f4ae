// MatchTargetWithinConstraints: after the frame's work, takes a target's x and y while each lies inside its
// limits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace ZestLib {

class MatchTargetWithinConstraints : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

protected:
    void LateUpdate() override;
};

} // namespace ZestLib
