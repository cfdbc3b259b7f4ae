// ListenAndColorTargetObject: one colourable object of a Listen and Colour room. Its object also holds
// the StringValue that is the concept of its Answer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider2D;
class SceneObject;
class SpriteRenderer;
} // namespace engine
namespace ZestLib {
class ImageValue;
}
namespace Tessel::Tidbits {
class ColorHolder;
}

class ListenAndColorTargetObject : public engine::Behaviour {
public:
    /// Shows the picture, tinted once coloured.
    engine::Ref<engine::SpriteRenderer> image;
    /// The area in which the picture stands.
    engine::Ref<engine::Collider2D> boundingBox;
    bool MarkedCorrect = false;
    /// Shown and hidden with the target.
    std::vector<engine::Ref<engine::SceneObject>> itemsToDeactivate;

    /// Shows the value's picture (a value without one keeps the picture there is), fitted into the box
    /// and standing on its bottom edge.
    void SetImage(ZestLib::ImageValue* imageValue);
    void SetColor(Tessel::Tidbits::ColorHolder* colorHolder);
    /// The target's object and its items.
    void SetActive(bool active);
};
