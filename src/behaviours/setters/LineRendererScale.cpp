/*
 * Records the world scale x and the line's width multiplier in Awake, and Update derives each new
 * multiplier from that pair.
 */
#include "behaviours/setters/LineRendererScale.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void LineRendererScale::Awake() {
    _originalScale = Owner()->GetTransform()->LossyScale().x;
    _lineRenderer = GetComponent<engine::LineRenderer>();
    if (auto* line = _lineRenderer.Get()) _originalWidthMultiplier = line->WidthMultiplier();
}

void LineRendererScale::Update() {
    auto* line = _lineRenderer.Get();
    if (!line || _originalScale == 0) return;
    // Computed from the recorded values, not the current multiplier, so nothing accumulates: scale
    // 2 at the start, 3 now and a recorded 0.5 give 0.75.
    line->SetWidthMultiplier(_originalWidthMultiplier * (Owner()->GetTransform()->LossyScale().x / _originalScale));
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::LineRendererScale) { type.Base<engine::Behaviour>(); }
