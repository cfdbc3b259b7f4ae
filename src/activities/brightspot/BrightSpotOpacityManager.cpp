/*
 * Fades a sprite by counting calls and lowering its current alpha by an equal share each time,
 * until the last step sets a fixed final alpha.
 */
#include "activities/brightspot/BrightSpotOpacityManager.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

void BrightSpotOpacityManager::Awake() { renderer_.Reset(GetComponent<engine::SpriteRenderer>()); }

void BrightSpotOpacityManager::DecreaseOpacity() {
    ++step_;
    if (!renderer_) return;
    const float alpha = renderer_->GetColor().a;
    // With count 4, intensity 0.8 and alpha 1, the steps give 0.8, 0.6, 0.4 and then
    // endingIntensity. A count of 0 goes straight to the end value, so nothing is divided by zero.
    SetTransparency(step_ < count ? alpha - incrementalIntensity / static_cast<float>(count) : endingIntensity);
}

void BrightSpotOpacityManager::SetTransparency(float targetTransparency) {
    if (!renderer_) return;
    engine::Color c = renderer_->GetColor();
    c.a = targetTransparency;
    renderer_->SetColor(c);
}

ZS_REFLECT(BrightSpotOpacityManager) {
    using T = BrightSpotOpacityManager;
    type.Base<engine::Behaviour>()
        .Field("count", &T::count)
        .Field("incrementalIntensity", &T::incrementalIntensity)
        .Field("endingIntensity", &T::endingIntensity)
        .Property("Step", &T::Step)
        .Method("DecreaseOpacity", &T::DecreaseOpacity)
        .Method("SetTransparency", &T::SetTransparency);
}
