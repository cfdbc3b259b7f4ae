// TweenToTarget: a TweenToPoint whose end pose is read from a target transform at each tween or jump to the end.
#pragma once

#include "behaviours/tweens/TweenToPoint.h"

namespace ZestLib {
class RandomChildren;
}

namespace Tessel::Tidbits {

class TweenToTarget : public TweenToPoint {
public:
    engine::Ref<engine::Transform> target;

    void TweenToEndPoint() override;
    void JumpToEnd() override;
    /// The next child the picker hands out; none once it has handed out every child.
    void SetTarget(ZestLib::RandomChildren* random);
    void SetTransformToTween(engine::Transform* toTween);
    void SetTransformToTween(engine::SceneObject* toTween);

private:
    /// End pose from the target: its position (local or world), world scale, world rotation, and its
    /// rectangle size when it is a rect transform. Nothing without a target.
    void SetEndPointFromTarget();
};

} // namespace Tessel::Tidbits
