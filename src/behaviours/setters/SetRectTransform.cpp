/*
 * Takes the rectangle once at start and writes the four insets to it as two corner offsets
 * whenever SetLBRT is called.
 */
#include "behaviours/setters/SetRectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

namespace Tessel::Tidbits {

void SetRectTransform::Start() { _target = GetComponent<engine::RectTransform>(); }

void SetRectTransform::SetLBRT() {
    engine::RectTransform* rect = _target.Get();
    if (!rect) return;
    rect->SetOffsetMin({LBRT.x, LBRT.y});
    // The upper right offset grows outward, so right and top are negated to count inward: z 10 and
    // w 5 become (-10, -5).
    rect->SetOffsetMax({-LBRT.z, -LBRT.w});
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::SetRectTransform) {
    using T = Tessel::Tidbits::SetRectTransform;
    type.Base<engine::Behaviour>().Field("LBRT", &T::LBRT).Field("_target", &T::_target).Method("SetLBRT", &T::SetLBRT);
}
