// Registers AnimationCurveHolder.h and ColorHolder.h.
#include "behaviours/tweens/AnimationCurveHolder.h"
#include "behaviours/tweens/ColorHolder.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(AnimationCurveHolder) {
    type.Base<engine::Behaviour>().Field("animationCurve", &AnimationCurveHolder::animationCurve);
}

// Both holders are defined wholly in their headers. ColorHolder needs its qualified name because
// the registration stands outside its namespace; AnimationCurveHolder is a global class.
ZS_REFLECT(Tessel::Tidbits::ColorHolder) {
    using T = Tessel::Tidbits::ColorHolder;
    type.Base<engine::Behaviour>().Field("color", &T::color).Method("GetColor", &T::GetColor);
}
