// ListenAndMoveDropspot: one place of a Listen and Move scene. It lights up while an object hovers over
// it and shows the object once its dropper accepted it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <optional>

namespace engine {
class RectTransform;
class SvgImage;
class VectorSprite;
} // namespace engine

class ImageDragger;
class ImageDropper;

/// Bound to its dropper's events in the scene: enter, exit and drop.
class ListenAndMoveDropspot : public engine::Behaviour {
public:
    engine::Ref<ImageDropper> dropper;
    /// Shown while an object hovers.
    engine::Ref<engine::SvgImage> highlightImage;
    /// Shows the object once dropped.
    engine::Ref<engine::SvgImage> icon;
    /// The anchored position of the dropper's drop position when the place started.
    engine::Vector2 _originalIconPosition;

    /// How far below the place's centre a picture of that pixel size, fitted into the place, has its
    /// centre when it rests on the bottom edge; none for a picture without width or height.
    static std::optional<float> DropOffset(engine::Rect place, engine::Vector2 pictureSize);

    void ShowHighlight(bool show);
    void SetHighlightColor(engine::Color colour);
    void HandleDragEnter(ImageDragger* dragger);
    void HandleDragExit(ImageDragger* dragger);
    void HandleDrop(ImageDragger* dragger);
    /// Moves the drop position so that the sprite, fitted into it, rests on the place's bottom edge. A
    /// sprite without width or height leaves it where it is (warned).
    void SetIconPosition(const engine::VectorSprite* sprite);

protected:
    void Start() override;

private:
    engine::RectTransform* DropRect() const;
};
