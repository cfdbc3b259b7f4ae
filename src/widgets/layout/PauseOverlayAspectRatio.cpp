/*
 * Stretches the overlay along one axis at start, so that its width-to-height ratio becomes that of
 * the screen.
 */
#include "widgets/layout/PauseOverlayAspectRatio.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

engine::Vector3 PauseOverlayAspectRatio::CoverScale(engine::Vector3 scale, engine::Vector2 screen, engine::Vector2 rect) {
    if (screen.y == 0 || rect.y == 0 || screen.x == 0 || rect.x == 0) return scale;
    const float a = screen.x / screen.y, r = rect.x / rect.y;
    // The lesser axis grows and neither shrinks: an 800 × 600 rectangle on a 1920 × 1080 screen
    // has 1.33 against 1.78, so x is multiplied by 1.33. The factor multiplies the given scale, so
    // applying it twice would compound.
    if (r < a) scale.x *= a / r;
    else scale.y *= r / a;
    return scale;
}

void PauseOverlayAspectRatio::Start() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect& r = rect->GetRect();
    const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    rect->SetLocalScale(CoverScale(rect->LocalScale(), screen, {r.width, r.height}));
}

ZS_REFLECT(PauseOverlayAspectRatio) { type.Base<engine::Behaviour>(); }
