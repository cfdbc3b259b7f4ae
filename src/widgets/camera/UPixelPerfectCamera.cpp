/*
 * Sets the orthographic size once on waking, so later screen height changes have no effect.
 */
#include "widgets/camera/UPixelPerfectCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void UPixelPerfectCamera::Awake() {
    auto* camera = GetComponent<engine::Camera>();
    const int height = engine::Screen::Height();
    // Written as a negation so that NaN is refused as well.
    if (!camera || height <= 0 || !(pixelsToUnits > 0)) return;
    // The size is half the visible height: 1080 pixels at 100 a unit give 5.4.
    camera->SetOrthographicSize(static_cast<float>(height) / pixelsToUnits * 0.5f);
}

ZS_REFLECT(UPixelPerfectCamera) {
    type.Base<engine::Behaviour>().Field("pixelsToUnits", &UPixelPerfectCamera::pixelsToUnits);
}
