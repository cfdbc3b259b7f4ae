// RotationAnim: sets the local rotation of a transform to the animated Euler angles (absolute, in degrees).
#pragma once

#include "behaviours/animation/ProceduralAnim.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

namespace Tessel::Tidbits {

class RotationAnim : public ProceduralAnim {
public:
    /// None means this component's own transform.
    engine::Ref<engine::Transform> target;

    void Awake() override;
    void Reset() override;
    void ApplyAnimationEffect(float x, float y, float z) override;

private:
    engine::Quaternion _originalRotation = engine::Quaternion::Identity();
};

} // namespace Tessel::Tidbits
