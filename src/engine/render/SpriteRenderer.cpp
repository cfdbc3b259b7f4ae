/*
 * Computes the sprite's box with its flips applied, which Renderer::WorldBounds then carries into
 * the world, and registers the mask modes and sprite properties for reflection.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return {};
    Bounds b = sprite_->GetBounds();
    // Mirroring moves only the centre, as the size stays the same: a box from -0.7 to 1.3 has
    // centre 0.3, and flipped it runs from -1.3 to 0.7.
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
        .SerializedProperty("Sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite)
        .SerializedProperty("Color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
        .SerializedProperty("FlipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX)
        .SerializedProperty("FlipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY)
        .SerializedProperty("MaskInteraction", &SpriteRenderer::MaskInteraction, &SpriteRenderer::SetMaskInteraction);
}
