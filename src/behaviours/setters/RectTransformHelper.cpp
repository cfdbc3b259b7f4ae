/*
 * Reads and resizes the own rectangle through a reference that is looked up on first use, so no
 * call has to come before another.
 */
#include "behaviours/setters/RectTransformHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

engine::RectTransform* RectTransformHelper::Rect() {
    // The lookup is repeated as long as the reference is empty, so a rectangle added later is
    // still found.
    if (!_rect) _rect = GetComponent<engine::RectTransform>();
    return _rect.Get();
}

float RectTransformHelper::width() { return Rect() ? Rect()->GetRect().width : 0; }

float RectTransformHelper::height() { return Rect() ? Rect()->GetRect().height : 0; }

void RectTransformHelper::SetWidthWithCurrentAnchors(float size) {
    // Without a rectangle the call does nothing, just as the getters then give 0. The height
    // setter differs only in its axis.
    if (auto* r = Rect()) r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size);
}

void RectTransformHelper::SetHeightWithCurrentAnchors(float size) {
    if (auto* r = Rect()) r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size);
}

ZS_REFLECT(RectTransformHelper) {
    type.Base<engine::Behaviour>()
        .Property("width", &RectTransformHelper::width)
        .Property("height", &RectTransformHelper::height)
        .Method("SetWidthWithCurrentAnchors", &RectTransformHelper::SetWidthWithCurrentAnchors)
        .Method("SetHeightWithCurrentAnchors", &RectTransformHelper::SetHeightWithCurrentAnchors);
}
