#include "engine/render/Graphic.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::Graphic) {
    using engine::Graphic;
    type.Base<engine::Behaviour>()
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}
