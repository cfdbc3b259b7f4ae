/*
 * Writes the base class's animated values to the owner's local position. Start captures the
 * position that Reset restores.
 */
#include "behaviours/animation/PositionAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void PositionAnim::Start() { _originalPosition = Owner()->GetTransform()->LocalPosition(); }

void PositionAnim::Reset() { Owner()->GetTransform()->SetLocalPosition(_originalPosition); }

void PositionAnim::ApplyAnimationEffect(float x, float y, float z) {
    engine::Vector3 p{x, y, z};
    // Adding the captured position, not the current one, stops offsets piling up: from x = 5,
    // values of -1 to 1 stay within 4 to 6.
    if (animateRelativeToOriginalPosition) p = p + _originalPosition;
    Owner()->GetTransform()->SetLocalPosition(p);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::PositionAnim) {
    using T = Tessel::Tidbits::PositionAnim;
    type.Base<Tessel::Tidbits::ProceduralAnim>().Field("animateRelativeToOriginalPosition",
                                                       &T::animateRelativeToOriginalPosition);
}
