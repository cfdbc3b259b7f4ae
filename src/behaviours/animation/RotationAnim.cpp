/*
 * Writes the base class's values as local Euler angles of the target. Awake settles the target and
 * stores its rotation for Reset.
 */
#include "behaviours/animation/RotationAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void RotationAnim::Awake() {
    // The base Awake draws the random phase offsets, which this override would otherwise suppress.
    ProceduralAnim::Awake();
    if (!target.Get()) target = Owner()->GetTransform();
    _originalRotation = target.Get()->LocalRotation();
}

void RotationAnim::Reset() {
    if (auto* t = target.Get()) t->SetLocalRotation(_originalRotation);
}

void RotationAnim::ApplyAnimationEffect(float x, float y, float z) {
    if (auto* t = target.Get()) t->SetLocalEulerAngles({x, y, z});
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::RotationAnim) {
    type.Base<Tessel::Tidbits::ProceduralAnim>().Field("target", &Tessel::Tidbits::RotationAnim::target);
}
