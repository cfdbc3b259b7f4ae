// PositionAnim: animates its own local position, optionally around the position it started at.
#pragma once

#include "behaviours/animation/ProceduralAnim.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

class PositionAnim : public ProceduralAnim {
public:
    bool animateRelativeToOriginalPosition = false;

    void Start() override;
    void Reset() override;
    void ApplyAnimationEffect(float x, float y, float z) override;

    engine::Vector3 OriginalPosition() const { return _originalPosition; }

private:
    engine::Vector3 _originalPosition;
};

} // namespace Tessel::Tidbits
