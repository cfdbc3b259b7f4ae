#include "engine/render/SpriteRenderer.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return {};
    Bounds b = sprite_->GetBounds();
    if (flipX_) b.center.x = -b.center.x;
    if (flipY_) b.center.y = -b.center.y;
    return b;
}

} // namespace engine
