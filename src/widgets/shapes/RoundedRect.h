// RoundedRect: a UI image that builds its own shadow, fill and border quads, with the rect's size, corner
// radius, border width, blur and each quad's mode in the spare vertex channels for the material
// "MaterialRoundedRect" to draw; hits in the cut-off corners are refused.
#pragma once

#include "engine/ui/Image.h"

class RoundedRect : public engine::Image {
public:
    enum class FillStyle { None, HorizontalForward, HorizontalBackwards, VerticalForward, VerticalBackwards };
    static constexpr const char* kMaterialName = "MaterialRoundedRect";

    /// Times the tint.
    engine::Color fillColor = engine::Color::White();
    /// Times the tint.
    engine::Color borderColor = engine::Color::Black();
    /// Not tinted.
    engine::Color shadowColor{0, 0, 0, 0.5f};
    float borderThickness = 3;
    /// The corner radius; the shader and the hit test use at most half the shorter side.
    float roundedValue = 10;
    float shadowBlur = 10;
    engine::Vector2 shadowOffset{5, -5};
    /// How far the shadow reaches past the rect when manualShadowScale; otherwise shadowBlur / 2.
    float shadowScale = 10;
    bool enableShadow = false;
    bool enableBorder = true;
    bool manualShadowScale = false;
    /// The border shows the sprite too.
    bool applySpriteToBorder = false;
    /// Cuts the quads by the image's fill amount (a progress bar).
    FillStyle fillStyle = FillStyle::None;

    /// Every field back to its default, and the material again.
    void DefaultValues();
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

    void Awake() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) const override;

private:
    void UseRoundedMaterial();
};
