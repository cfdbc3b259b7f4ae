#include "engine/render/Graphic.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::Graphic) {
    using engine::Graphic;
    type.Base<engine::Behaviour>()
        .Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("RaycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}
