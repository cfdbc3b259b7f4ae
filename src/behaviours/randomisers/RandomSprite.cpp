/*
 * Looks up the sprite renderer and vector image once on waking, then draws a name for each that
 * exists and loads it as the matching resource type; SetRandomSprite can be called again for a new
 * draw.
 */
#include "behaviours/randomisers/RandomSprite.h"

#include "foundation/extensions/ListExtensions.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/transform/RectTransform.h"

void RandomSprite::Awake() {
    // Both references must be filled before the draw below, which skips a missing target.
    _renderer = GetComponent<engine::SpriteRenderer>();
    _image = GetComponent<engine::SvgImage>();
    SetRandomSprite();
}

void RandomSprite::SetRandomSprite() {
    using ZestLib::ListExtensions;
    if (engine::SpriteRenderer* renderer = _renderer.Get()) {
        const std::string name = ListExtensions::RandomElement(sprites);
        renderer->SetSprite(name.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(name));
    }
    if (engine::SvgImage* image = _image.Get()) {
        const std::string name = ListExtensions::RandomElement(sprites);
        auto picture = name.empty() ? nullptr : engine::Resources::Load<engine::VectorSprite>(name);
        // Read before the picture is moved into the image, after which the local pointer is no
        // longer usable.
        const engine::Vector2 size = picture ? picture->Size() : engine::Vector2();
        image->SetSprite(std::move(picture));
        // Without a picture, or with one lacking a width or height, the rectangle keeps its
        // previous size.
        if (size.x > 0 && size.y > 0) image->GetRectTransform()->SetSizeDelta(size);
    }
}

ZS_REFLECT(RandomSprite) {
    type.Base<engine::Behaviour>().Field("sprites", &RandomSprite::sprites).Method("SetRandomSprite", &RandomSprite::SetRandomSprite);
}
