// SetRectTransform: sets its rectangle's four insets from the anchors (left, bottom, right, top).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
}

namespace Tessel::Tidbits {

class SetRectTransform : public engine::Behaviour {
public:
    /// x left, y bottom, z right, w top, in the parent's units, each inward from its anchor.
    engine::Vector4 LBRT;
    /// The own rectangle, taken when the component starts.
    engine::Ref<engine::RectTransform> _target;

    /// Nothing before the component started or on an object without a rectangle.
    void SetLBRT();

protected:
    void Start() override;
};

} // namespace Tessel::Tidbits
