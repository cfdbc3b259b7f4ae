/*
 * Copies the vertical position of the object's scroll view into a field each frame and passes
 * requested positions on to it, doing nothing while there is no scroll view.
 */
#include "widgets/paging/ScrollRectHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

engine::ScrollRect* ScrollRectHelper::Scroller() {
    // A failed search is repeated on the next call, so a scroll view added later is still found.
    if (!scroller_) scroller_.Reset(Owner()->GetComponent<engine::ScrollRect>());
    return scroller_.Get();
}

void ScrollRectHelper::Update() {
    if (auto* s = Scroller()) verticalNormailzedPosition = s->VerticalNormalizedPosition();
}

// The mirrored field catches up in the next Update.
void ScrollRectHelper::SetVerticalPosition(float pos) {
    if (auto* s = Scroller()) s->SetVerticalNormalizedPosition(pos);
}

void ScrollRectHelper::SetHorizontalPosition(float pos) {
    if (auto* s = Scroller()) s->SetHorizontalNormalizedPosition(pos);
}

ZS_REFLECT(ScrollRectHelper) {
    using T = ScrollRectHelper;
    type.Base<engine::Behaviour>()
        .Field("verticalNormailzedPosition", &T::verticalNormailzedPosition)
        .Method("SetVerticalPosition", &T::SetVerticalPosition)
        .Method("SetHorizontalPosition", &T::SetHorizontalPosition);
}
