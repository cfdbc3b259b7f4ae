/*
 * Builds the rectangles that Image and RawImage draw, and tests pointer hits against a sprite's
 * alpha. The setters here store a value and mark the vertices dirty; OnPopulateMesh then reads the
 * current state and adds at most one rectangle. Image's mesh and its hit test both start from
 * DrawingRect, so they agree on where the sprite lies. RawImage draws its texture region over the
 * whole local rect, with no aspect or fill handling.
 */
#include "engine/ui/Image.h"

#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The rect shrunk to the content's aspect, placed by the pivot.
Rect FitAspect(const Rect& r, Vector2 contentSize, Vector2 pivot) {
    // An empty rect or empty content has no usable aspect and could lead to a division by zero, so
    // the rect is returned unchanged.
    if (contentSize.x <= 0 || contentSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = contentSize.x / contentSize.y;
    Rect out = r;
    // A rect wider than the content keeps its height and loses width. For square content in a
    // 200x100 rect the width becomes 100, and a pivot of 0.5 moves x by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

void SizeRect(RectTransform* rt, Vector2 size) {
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    // 0 fills from the low end of the axis, 1 from the high end.
    fillOrigin_ = std::clamp(origin, 0, 1);
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    // A sprite whose PixelsPerUnit equals kReferencePixelsPerUnit gets one unit per pixel; twice
    // that density halves the size.
    SizeRect(GetRectTransform(),
             sprite_->GetRect().Size() * (kReferencePixelsPerUnit / sprite_->PixelsPerUnit()));
    SetVerticesDirty();
}

Rect Image::DrawingRect() const {
    const Rect r = LocalRect();
    if (!preserveAspect_ || !sprite_) return r;
    const RectTransform* rt = GetRectTransform();
    return FitAspect(r, sprite_->GetRect().Size(), rt ? rt->Pivot() : Vector2(0.5f, 0.5f));
}

void Image::OnPopulateMesh(VertexHelper& vh) const {
    Rect pos = DrawingRect();
    Rect uv = sprite_ ? sprite_->UvRect() : Rect(0, 0, 1, 1);
    if (type_ == Type::Filled) {
        // An empty fill adds no rectangle at all.
        if (fillAmount_ <= 0) return;
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // Cutting position and UVs by the same share hides part of the sprite instead of squeezing
        // the whole of it into a smaller area.
        auto cut = [&](Rect& r) {
            float& start = axis == 0 ? r.x : r.y;
            float& size = axis == 0 ? r.width : r.height;
            // The start has to move before size is reduced, since it needs the full length. From 0
            // with length 100 and amount 0.25, the start becomes 75 and the length 25.
            if (fillOrigin_ == 1) start += size * (1 - fillAmount_);
            size *= fillAmount_;
        };
        cut(pos);
        cut(uv);
    }
    vh.AddRect(pos, uv, DisplayedColor());
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint) const {
    // When there is no alpha to test, or no threshold to meet, the point counts as a hit.
    if (alphaHitThreshold_ <= 0 || !sprite_ || !sprite_->Texture()) return true;
    const auto& tex = sprite_->Texture();
    // Pixels of an unreadable texture cannot be sampled here, so the point is accepted.
    if (!tex->IsReadable()) return true;
    const Rect draw = DrawingRect();
    // A point cannot be expressed as a fraction of an empty rect, and nothing is drawn there to
    // hit.
    if (draw.width <= 0 || draw.height <= 0) return false;
    // The point becomes a fraction of the drawn rect, then the same fraction of the sprite's UV
    // area: the middle of the image samples the middle of the sprite, even when that is only part
    // of a shared texture.
    const Vector2 n = draw.PointToNormalized(ScreenToLocal(screenPoint));
    const Rect uv = sprite_->UvRect();
    return tex->GetPixelBilinear(uv.x + n.x * uv.width, uv.y + n.y * uv.height).a >= alphaHitThreshold_;
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    // One unit per texture pixel shown: a texture 256 wide with a UV width of 0.5 gives a width of
    // 128.
    SizeRect(GetRectTransform(),
             Vector2(texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height));
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) const {
    vh.AddRect(LocalRect(), uvRect_, DisplayedColor());
}

} // namespace engine

ZS_REFLECT(engine::Image::Type) {
    using T = engine::Image::Type;
    type.Name("Image.Type").Enum("Simple", T::Simple).Enum("Filled", T::Filled);
}

ZS_REFLECT(engine::Image::FillMethod) {
    using M = engine::Image::FillMethod;
    type.Name("Image.FillMethod").Enum("Horizontal", M::Horizontal).Enum("Vertical", M::Vertical);
}

ZS_REFLECT(engine::Image) {
    using engine::Image;
    // FillOrigin and FillAmount are written through their setters, so values set by reflection are
    // clamped and mark the mesh dirty too.
    type.Base<engine::Graphic>()
        .SerializedProperty("Sprite", &Image::GetSprite, &Image::SetSprite)
        .SerializedProperty("Type", &Image::GetType, &Image::SetType)
        .SerializedProperty("FillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
        .SerializedProperty("FillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
        .SerializedProperty("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .SerializedProperty("PreserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
        .SerializedProperty("AlphaHitTestMinimumThreshold", &Image::AlphaHitTestMinimumThreshold,
                  &Image::SetAlphaHitTestMinimumThreshold)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

ZS_REFLECT(engine::RawImage) {
    using engine::RawImage;
    type.Base<engine::Graphic>()
        .SerializedProperty("Texture", &RawImage::Texture, &RawImage::SetTexture)
        .SerializedProperty("UvRect", &RawImage::UvRect, &RawImage::SetUvRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);
}
