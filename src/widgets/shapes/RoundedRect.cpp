/*
 * Emits up to three quads in drawing order, shadow, fill and border, so that later ones lie over
 * earlier ones. Shape data travels with each vertex: size in uv1, radius and border width in uv2,
 * the quad's mode in uv3, and one extra number in the position's z. The hit test repeats the
 * rounding on its own in local coordinates, so a change to the radius rule has to be made there
 * too.
 */
#include "widgets/shapes/RoundedRect.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/transform/RectTransform.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::UIVertex;
using engine::UIVertexChannels;
using engine::Vector2;
using engine::Vector3;

namespace {

// A finite number, else 0: a NaN in a field or a rect must not reach the vertices.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

void AddQuad(engine::VertexHelper& vh, const Vector2 (&corners)[4], const Vector2 (&uvs)[4], float z, Color color,
             UIVertexChannels channels, const Vector3 (*normals)[4]) {
    // Indexes start at the vertices already present, so quads can follow one another in one
    // helper. Corners go round the outline in order, and the two triangles share the diagonal from
    // corner 0 to corner 2.
    const int base = vh.VertexCount();
    for (int k = 0; k < 4; ++k) {
        // channels is a copy, so these normals do not carry over to the caller's next quad.
        if (normals) channels.normal = (*normals)[k];
        vh.AddVert(UIVertex{{corners[k].x, corners[k].y, z}, color, uvs[k]}, channels);
    }
    vh.AddTriangle(base, base + 1, base + 2);
    vh.AddTriangle(base + 2, base + 3, base);
}

} // namespace

void RoundedRect::Awake() {
    // Set before the base class wakes, so it starts with this material in place.
    UseRoundedMaterial();
    Image::Awake();
}

void RoundedRect::UseRoundedMaterial() {
    // Without the resource the image keeps the default UI look.
    SetMaterial(engine::Resources::Load<engine::Material>(kMaterialName));
}

// These values repeat the initialisers in the class, so a changed default belongs in both places.
// Inherited image settings other than the material are left alone.
void RoundedRect::DefaultValues() {
    fillColor = Color::White();
    borderColor = Color::Black();
    shadowColor = Color(0, 0, 0, 0.5f);
    borderThickness = 3;
    roundedValue = 10;
    shadowBlur = 10;
    shadowOffset = Vector2(5, -5);
    shadowScale = 10;
    enableShadow = false;
    enableBorder = true;
    manualShadowScale = false;
    applySpriteToBorder = false;
    fillStyle = FillStyle::None;
    UseRoundedMaterial();
}

void RoundedRect::OnPopulateMesh(engine::VertexHelper& vh) const {
    vh.Clear();
    const engine::Rect r = LocalRect();
    const float x = Finite(r.x), y = Finite(r.y), w = Finite(r.width), h = Finite(r.height);
    float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    // Corners and texture coordinates are cut together, so the sprite is cropped rather than
    // squeezed. At width 200 and fill 0.25, HorizontalForward moves x1 to x + 50 with right 0.25,
    // and HorizontalBackwards moves x0 to x + 150 with left 0.75.
    const float fill = Finite(FillAmount()), cut = 1 - fill;
    float left = 0, bottom = 0, right = 1, top = 1;
    switch (fillStyle) {
    case FillStyle::None: break;
    case FillStyle::HorizontalForward: x1 -= cut * w, right = fill; break;
    case FillStyle::HorizontalBackwards: x0 += cut * w, left = 1 - fill; break;
    case FillStyle::VerticalForward: y1 -= cut * h, top = fill; break;
    case FillStyle::VerticalBackwards: y0 += cut * h, bottom = 1 - fill; break;
    }
    const Vector2 uvs[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};

    UIVertexChannels channels;
    // The full size is passed on even when fillStyle cuts the quad.
    channels.uv1 = {w, h};
    channels.uv2 = {Finite(roundedValue), enableBorder ? Finite(borderThickness) : 0.0f};
    const Color tint = DisplayedColor();

    if (enableShadow) {
        // The shadow grows from the cut corners, so it follows the fill amount. With the default
        // blur of 10, s is 5; a 100 by 40 rect at the origin and the offset (5, -5) give a shadow
        // from (0, -10) to (110, 40).
        const float s = Finite(manualShadowScale ? shadowScale : shadowBlur * 0.5f);
        const Vector2 o{Finite(shadowOffset.x), Finite(shadowOffset.y)};
        const Vector2 shadow[4] = {Vector2(x0 - s, y0 - s) + o, Vector2(x0 - s, y1 + s) + o, Vector2(x1 + s, y1 + s) + o,
                                   Vector2(x1 + s, y0 - s) + o};
        channels.uv3 = {0, 1};
        AddQuad(vh, shadow, uvs, Finite(shadowBlur), shadowColor, channels, nullptr);
    }
    // The fill's corners marked in its normals, lower-left, upper-left, upper-right, lower-right.
    static constexpr Vector3 kCornerMarks[4] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    channels.uv3 = {0, 0};
    AddQuad(vh, corners, uvs, 0, fillColor * tint, channels, &kCornerMarks);
    if (enableBorder) {
        channels.uv3 = {1, 0};
        AddQuad(vh, corners, uvs, applySpriteToBorder ? 1.0f : 0.0f, borderColor * tint, channels, nullptr);
    }
}

bool RoundedRect::IsRaycastLocationValid(Vector2 screenPoint) const {
    const engine::RectTransform* rt = GetRectTransform();
    if (!rt) return true;
    const Vector2 size = rt->GetRect().Size();
    const float W = size.x, H = size.y;
    // Local points are measured from the pivot; adding the pivot's share of the size moves the
    // origin to the lower-left corner. In a 200 by 100 rect with a centred pivot, (-95, -45)
    // becomes (5, 5).
    const Vector2 p = ScreenToLocal(screenPoint) + Vector2(rt->Pivot().x * W, rt->Pivot().y * H);
    // The inner maximum keeps the upper limit from going below zero, as std::clamp needs ordered
    // limits.
    const float R = std::clamp(Finite(roundedValue), 0.0f, std::max(0.0f, std::min(W, H) * 0.5f));
    const struct {
        bool in;
        Vector2 centre;
    } squares[4] = {
        {p.x < R && p.y < R, {R, R}},
        {p.x < R && p.y > H - R, {R, H - R}},
        {p.x > W - R && p.y > H - R, {W - R, H - R}},
        {p.x > W - R && p.y < R, {W - R, R}},
    };
    // With R at most half of each side, a point falls in no more than one square. For R = 10, (5,
    // 5) is about 7.1 from the centre (10, 10) and is accepted, while (1, 1) is about 12.7 away
    // and is refused.
    for (const auto& square : squares)
        if (square.in) return Vector2::Distance(p, square.centre) < R;
    return true;
}

ZS_REFLECT(RoundedRect::FillStyle) {
    using F = RoundedRect::FillStyle;
    type.Name("RoundedRect.FillStyle")
        .Enum("None", F::None)
        .Enum("HorizontalForward", F::HorizontalForward)
        .Enum("HorizontalBackwards", F::HorizontalBackwards)
        .Enum("VerticalForward", F::VerticalForward)
        .Enum("VerticalBackwards", F::VerticalBackwards);
}

ZS_REFLECT(RoundedRect) {
    using T = RoundedRect;
    type.Base<engine::Image>()
        .Field("fillColor", &T::fillColor)
        .Field("borderColor", &T::borderColor)
        .Field("shadowColor", &T::shadowColor)
        .Field("borderThickness", &T::borderThickness)
        .Field("roundedValue", &T::roundedValue)
        .Field("shadowBlur", &T::shadowBlur)
        .Field("shadowOffset", &T::shadowOffset)
        .Field("shadowScale", &T::shadowScale)
        .Field("enableShadow", &T::enableShadow)
        .Field("enableBorder", &T::enableBorder)
        .Field("manualShadowScale", &T::manualShadowScale)
        .Field("applySpriteToBorder", &T::applySpriteToBorder)
        .Field("fillStyle", &T::fillStyle)
        .Method("DefaultValues", &T::DefaultValues);
}
