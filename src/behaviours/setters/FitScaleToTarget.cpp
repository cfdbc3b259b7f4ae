/*
 * Keeps a renderer at a set share of a target's size. Refresh chooses the renderer and the target
 * bounds each frame, and ScaleToFit turns the two sizes into one factor for the local scale.
 * ScaleToFit is static and holds no state, so ImageSetter uses it without this component.
 */
#include "behaviours/setters/FitScaleToTarget.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace Tessel::Tidbits {

bool FitScaleToTarget::ScaleToFit(engine::Transform& scaled, const engine::Bounds& own, const engine::Bounds& target, float ratio) {
    const engine::Vector3 o = own.Size(), t = target.Size();
    // The smaller quotient is the side that fills up first. Own 4×2 in target 8×6 gives 2 and 3,
    // so f is 2; with ratio 0.65 the scale grows by 1.3, to 5.2×2.6. The next call finds f =
    // 8/5.2, and times 0.65 that is 1.
    const float f = std::min(t.x / o.x, t.y / o.y);
    // A zero factor would leave a scale no later fit can recover from.
    if (!std::isfinite(f) || !(f > 0)) return false;
    scaled.SetLocalScale(scaled.LocalScale() * (f * ratio));
    return true;
}

void FitScaleToTarget::Refresh() {
    engine::Renderer* target = targetRenderer.Get();
    engine::Collider2D* collider = targetCollider.Get();
    if (!target && !collider) return;
    if (!_rendererToModify) _rendererToModify = GetComponentInChildren<engine::Renderer>();
    engine::Renderer* own = _rendererToModify.Get();
    if (!own) return;
    if (target == own && !collider) {
        engine::Debug::LogError("The target for FitScaleToTarget should not be the same as the thing being scaled.", this);
        return;
    }
    // A target renderer takes precedence; the collider is measured only when there is none.
    const engine::Bounds bounds = target ? target->WorldBounds() : collider->GetBounds();
    // The scale goes to the renderer's own object, which may be a child of this one.
    ScaleToFit(*own->Owner()->GetTransform(), own->WorldBounds(), bounds, ratio);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::FitScaleToTarget) {
    using T = Tessel::Tidbits::FitScaleToTarget;
    type.Base<engine::Behaviour>()
        .Field("targetRenderer", &T::targetRenderer)
        .Field("targetCollider", &T::targetCollider)
        .Field("ratio", &T::ratio)
        .Field("_rendererToModify", &T::_rendererToModify)
        .Method("Refresh", &T::Refresh)
        .Method("SetTargetRenderer", &T::SetTargetRenderer);
}
