#include "engine/render/SpriteRenderer.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return {};
    Bounds b = sprite_->GetBounds();
    if (flipX_) b.center.x = -b.center.x;
    if (flipY_) b.center.y = -b.center.y;
    return b;
}

} // namespace engine

ZS_REFLECT(engine::SpriteMaskInteraction) {
    using engine::SpriteMaskInteraction;
    type.Enum("None", SpriteMaskInteraction::None)
        .Enum("VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask)
        .Enum("VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask);
}

ZS_REFLECT(engine::SpriteRenderer) {
    using engine::SpriteRenderer;
    type.Base<engine::Renderer>()
        .Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY)
        .Property("maskInteraction", &SpriteRenderer::MaskInteraction, &SpriteRenderer::SetMaskInteraction);
}
