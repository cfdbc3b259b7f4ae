// FitScaleToTarget: scales a renderer every frame so it fills a share of a target renderer or collider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"

namespace engine {
class Collider2D;
class Renderer;
class Transform;
} // namespace engine

namespace Tessel::Tidbits {

/// The fit keeps proportions: on the side where the picture is relatively larger it spans `ratio` of the
/// target (world-space bounds) and the other side stays within. The bounds include the current scale,
/// so a repeated fit to an unchanged target changes nothing.
class FitScaleToTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> targetRenderer;
    engine::Ref<engine::Collider2D> targetCollider;
    float ratio = 0.65f;
    /// Found on first use when none: the first renderer on the own object or its active children.
    engine::Ref<engine::Renderer> _rendererToModify;

    void Refresh();
    void SetTargetRenderer(engine::Renderer* renderer) { targetRenderer = renderer; }

    /// Multiplies the transform's local scale by f × ratio, f = min(target width / own width, target
    /// height / own height); false and nothing changed when f is infinite, not a number or not above 0
    /// (a zero-sized picture or target).
    static bool ScaleToFit(engine::Transform& scaled, const engine::Bounds& own, const engine::Bounds& target, float ratio);

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
};

} // namespace Tessel::Tidbits
