/*
 * Writes the base class's values as the target's local scale. Start settles the target and stores
 * the scale for Reset.
 */
#include "behaviours/animation/ScaleAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void ScaleAnim::Start() {
    if (!target.Get()) target = Owner()->GetTransform();
    _originalScale = target.Get()->LocalScale();
}

void ScaleAnim::Reset() {
    if (auto* t = target.Get()) t->SetLocalScale(_originalScale);
}

// The values replace the scale and are not multiplied by the original one, so 1 means unscaled.
void ScaleAnim::ApplyAnimationEffect(float x, float y, float z) {
    if (auto* t = target.Get()) t->SetLocalScale({x, y, z});
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::ScaleAnim) {
    type.Base<Tessel::Tidbits::ProceduralAnim>().Field("target", &Tessel::Tidbits::ScaleAnim::target);
}
