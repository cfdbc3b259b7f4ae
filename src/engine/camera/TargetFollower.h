// TargetFollower: the base of a camera rig that follows a target; the rig's own step runs in LateUpdate,
// after everything it follows has moved this frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/transform/Transform.h"

namespace engine {

class TargetFollower : public Behaviour {
public:
    Ref<Transform> target;

    Transform* Target() const { return target.Get(); }
    void SetTarget(Transform* t) { target.Reset(t); }

    void LateUpdate() override;

protected:
    /// One step towards the target with the frame's scaled time (0 while paused).
    virtual void FollowTarget(float deltaTime) = 0;
};

} // namespace engine
