// Mask: limits what its children show (for the drawing backend) and where they can be hit to its rect.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Graphic.h"

namespace engine {

class Mask : public Behaviour, public IRaycastFilter {
public:
    /// Whether the mask's own graphic is drawn, or only used as the shape.
    bool ShowMaskGraphic() const { return showGraphic_; }
    void SetShowMaskGraphic(bool on) { showGraphic_ = on; }
    /// Points outside the mask's rect are refused for everything under it.
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

private:
    bool showGraphic_ = true;
};

} // namespace engine
