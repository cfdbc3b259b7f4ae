// RandomSprite: gives its object's sprite renderer and vector image each a picture drawn from a list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SvgImage.h"

#include <string>
#include <vector>

/// Pictures are named by resource name, as scene files name every asset: the sprite renderer shows the
/// "sprites" resource of the drawn name, the vector image the "vectorsprites" one. A name that does not
/// load leaves that target without a picture.
class RandomSprite : public engine::Behaviour {
public:
    std::vector<std::string> sprites;

    /// The renderer and the image draw independently; the image then takes its picture's own size.
    /// An empty list clears both.
    void SetRandomSprite();

    void Awake() override;

private:
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::SvgImage> _image;
};
