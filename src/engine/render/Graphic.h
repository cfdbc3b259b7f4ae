// Graphic: the base of UI elements a canvas draws (texts now; images and others derive the same way).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

/// Drawn only below an enabled canvas, in hierarchy order within it (see NullRenderer).
class Graphic : public Behaviour {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// Whether there is anything to draw (a text with characters, an image with a sprite).
    virtual bool HasContent() const { return true; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
