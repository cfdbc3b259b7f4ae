// Sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit).
#pragma once

#include "engine/image/Asset.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

#include <memory>

namespace engine {

class Sprite : public Asset {
public:
    /// rect: pixels of the texture; pivot: normalised within rect ((0.5, 0.5) is the centre).
    /// nullptr, with a logged error, for a missing texture, a rect outside it or pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);

    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    /// The pivot in pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return Vector2::Scale(pivot_, rect_.Size()); }
    Vector2 NormalizedPivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// Box in the sprite's own units, the pivot at the origin, z size 0.
    Bounds GetBounds() const;
    /// The rect in texture coordinates (0..1).
    Rect UvRect() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100;
};

} // namespace engine
