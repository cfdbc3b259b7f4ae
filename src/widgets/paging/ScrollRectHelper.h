// ScrollRectHelper: a scroll view's normalised positions for scene events and bindings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Scroll.h"

class ScrollRectHelper : public engine::Behaviour {
public:
    /// Mirrors the scroll view's vertical normalised position every frame (read-only in scenes).
    float verticalNormailzedPosition = 0;

    /// 0 to 1.
    void SetVerticalPosition(float pos);
    void SetHorizontalPosition(float pos);

protected:
    void Update() override;

private:
    /// The scroll view on this object, found on first use.
    engine::ScrollRect* Scroller();
    engine::Ref<engine::ScrollRect> scroller_;
};
