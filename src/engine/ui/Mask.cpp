/*
 * Limits pointer hits to the mask's rect by answering the raycast filter query; an object without
 * a rect transform has no area to test and accepts every point.
 */
#include "engine/ui/Mask.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
    const auto* rt = Owner()->GetTransform()->AsRect();
    return !rt || RectContainsScreenPoint(*rt, screenPoint);
}

} // namespace engine

ZS_REFLECT(engine::Mask) {
    using engine::Mask;
    type.Base<engine::Behaviour>().SerializedProperty("ShowMaskGraphic", &Mask::ShowMaskGraphic,
                                            &Mask::SetShowMaskGraphic);
}
