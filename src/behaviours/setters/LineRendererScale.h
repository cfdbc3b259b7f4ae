// LineRendererScale: keeps its line's width in step with its object's world scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}

namespace Tessel::Tidbits {

/// Each frame the width multiplier is the one the line had when the component was created times the
/// change of the object's world scale x since then. An object created at scale x 0 has no ratio to
/// follow and keeps its multiplier.
class LineRendererScale : public engine::Behaviour {
public:
    void Awake() override;

protected:
    void Update() override;

private:
    float _originalScale = 1;
    float _originalWidthMultiplier = 1;
    engine::Ref<engine::LineRenderer> _lineRenderer;
};

} // namespace Tessel::Tidbits
