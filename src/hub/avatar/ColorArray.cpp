#include "hub/avatar/ColorArray.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ColorArray) {
    using C = ColorArray;
    type.Base<engine::Behaviour>()
        .Property("Color1", &C::Color1, &C::SetColor1)
        .Property("Color2", &C::Color2, &C::SetColor2)
        .Property("Color3", &C::Color3, &C::SetColor3);
}
