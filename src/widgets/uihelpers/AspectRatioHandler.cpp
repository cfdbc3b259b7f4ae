/*
 * Makes one comparison of screen shape and applies it to both scaler and fitter, so the two agree
 * on the leading side. A later change of screen size takes effect only when AdjustScalers runs
 * again.
 */
#include "widgets/uihelpers/AspectRatioHandler.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Fitters.h"

void AspectRatioHandler::AdjustScalers() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    auto* fitter = GetComponent<engine::AspectRatioFitter>();
    const float screenRatio = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // 1920 by 1080 is about 1.78, wider than a ratio of 1.6; an equal ratio counts as not wider.
    const bool wider = fitter && screenRatio > fitter->AspectRatio();
    if (scaler) scaler->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
    if (fitter)
        fitter->SetAspectMode(wider ? engine::AspectRatioFitter::AspectMode::HeightControlsWidth
                                    : engine::AspectRatioFitter::AspectMode::WidthControlsHeight);
}

ZS_REFLECT(AspectRatioHandler) {
    type.Base<engine::Behaviour>().Method("AdjustScalers", &AspectRatioHandler::AdjustScalers);
}
