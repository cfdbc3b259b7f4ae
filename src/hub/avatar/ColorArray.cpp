/*
 * Exposes the three slots as serialized properties through their accessors, so setting "Color2"
 * fills slot 1.
 */
#include "hub/avatar/ColorArray.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ColorArray) {
    using C = ColorArray;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Color1", &C::Color1, &C::SetColor1)
        .SerializedProperty("Color2", &C::Color2, &C::SetColor2)
        .SerializedProperty("Color3", &C::Color3, &C::SetColor3);
}
