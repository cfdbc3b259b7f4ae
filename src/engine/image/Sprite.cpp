/*
 * Builds sprites from a shared texture and derives their geometry. Create does the validation, so
 * the other methods can divide by pixelsPerUnit_ and use texture_ unchecked.
 */
#include "engine/image/Sprite.h"
#include "engine/animation/AssetLoading.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    // Leaves room for float rounding: on a 64-pixel-wide texture a right edge of 64.0005 passes
    // and 64.01 does not.
    const float eps = 1e-3f;
    if (rect.width <= 0 || rect.height <= 0 || rect.x < -eps || rect.y < -eps ||
        rect.x + rect.width > texture->Width() + eps || rect.y + rect.height > texture->Height() + eps) {
        Debug::LogError("Sprite.Create: the rectangle lies outside the texture " + texture->Name(), texture.get());
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        Debug::LogError("Sprite.Create: pixels per unit must be above 0", texture.get());
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    // The name is read before texture is moved from on the next line.
    sprite->SetName(texture->Name());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

Bounds Sprite::GetBounds() const {
    const Vector2 size = rect_.Size() / pixelsPerUnit_;
    // The offset from pivot to centre: a 200x100 rect with pivot (0.5, 0) at 100 pixels per unit
    // has centre (0, 0.5) and size (2, 1).
    const Vector2 centre = (rect_.Size() * 0.5f - Pivot()) / pixelsPerUnit_;
    return Bounds(Vector3(centre), Vector3(size));
}

Rect Sprite::UvRect() const {
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    // The texture is shared and may have been resized to nothing since Create, so this avoids
    // dividing by zero.
    if (w <= 0 || h <= 0) return {};
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

} // namespace engine

ZS_REFLECT(engine::Sprite) {
    using engine::Sprite;
    type.Base<engine::Asset>()
        .Property("Texture", &Sprite::Texture)
        .Property("Rect", &Sprite::GetRect)
        .Property("Pivot", &Sprite::Pivot)
        .Property("PixelsPerUnit", &Sprite::PixelsPerUnit)
        .Property("Bounds", &Sprite::GetBounds)
        .Method("Create", &Sprite::Create);
    engine::ResourceJsonCodec<Sprite>(type, [](const Sprite& s) { return s.Name(); });
}
