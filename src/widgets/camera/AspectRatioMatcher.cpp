/*
 * Scales the rectangle once at start, with no later update, so a 1920 by 1080 screen gives a y
 * scale of 0.5625 and leaves x and z at 1.
 */
#include "widgets/camera/AspectRatioMatcher.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

void AspectRatioMatcher::Start() {
    auto* rect = GetComponent<engine::RectTransform>();
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    if (!rect || width <= 0 || height <= 0) return;
    rect->SetLocalScale({1, static_cast<float>(height) / static_cast<float>(width), 1});
}

ZS_REFLECT(AspectRatioMatcher) { type.Base<engine::Behaviour>(); }
