// Image and RawImage: UI graphics showing a sprite (with fill and aspect options) or a whole texture.
#pragma once
#include "engine/render/Graphic.h"
#include <memory>

namespace engine {

class Sprite;
class Texture2D;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    /// Pixels of a sprite per UI unit at its native size, for a sprite of 100 pixels per world unit.
    static constexpr float kReferencePixelsPerUnit = 100;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    /// 0: fill from the left (or bottom), 1: from the right (or top).
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    /// The shown share of a filled image, 0 to 1.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    /// Shows the sprite at its own aspect inside the rect, placed by the rect's pivot.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    /// Hits need the sprite's alpha at the point to reach this (0: every point of the rect hits).
    float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitThreshold_ = threshold; }

    /// Sizes the rect to the sprite's pixels (scaled by its pixels per unit); nothing without a sprite.
    void SetNativeSize();
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) const override;
    /// Where the sprite is drawn within the rect (its full area unless the aspect is kept).
    Rect DrawingRect() const;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float alphaHitThreshold_ = 0;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    /// The part of the texture shown, in texture coordinates.
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);
    /// Sizes the rect to the shown part of the texture in pixels; nothing without a texture.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) const override;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
