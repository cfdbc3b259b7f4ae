// RectTransformHelper: the own rectangle's size to read and to set along one axis, for bindings and events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

class RectTransformHelper : public engine::Behaviour {
public:
    /// The rectangle's current size; 0 on an object without one.
    float width();
    float height();
    /// Keeps the anchors; the size is in the parent's units.
    void SetWidthWithCurrentAnchors(float size);
    void SetHeightWithCurrentAnchors(float size);

private:
    engine::RectTransform* Rect();
    engine::Ref<engine::RectTransform> _rect;
};
