// ScaleAnim: sets the local scale of a transform to the animated values.
#pragma once

#include "behaviours/animation/ProceduralAnim.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace Tessel::Tidbits {

class ScaleAnim : public ProceduralAnim {
public:
    /// None means this component's own transform.
    engine::Ref<engine::Transform> target;

    void Start() override;
    void Reset() override;
    void ApplyAnimationEffect(float x, float y, float z) override;

private:
    engine::Vector3 _originalScale{1, 1, 1};
};

} // namespace Tessel::Tidbits
