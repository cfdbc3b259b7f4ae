// TweenAlpha: tweens or sets the opacity of a renderer or text (of every active descendant, or of a UI group).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <functional>

namespace engine {
class CanvasGroup;
class LineRenderer;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
} // namespace engine

namespace Tessel::Tidbits {

/// Renderer tweens belong to no object: cancelling an object's tweens does not stop them, a new one does
/// not stop a running one, and each ends quietly when its object goes. Our TextMesh serves both the
/// text mesh and the rich 3D text.
class TweenAlpha : public engine::Behaviour {
public:
    float tweenTime = 1;
    float minAlpha = 0;
    float maxAlpha = 1;
    bool applyToChildren = false;
    /// None means this component's object.
    engine::Ref<engine::SceneObject> target;
    /// Raised at the end of each tween (once per tweened object).
    engine::SceneEvent<> onTweenComplete;

    void TweenToMax() { Run(maxAlpha, tweenTime); }
    void TweenToMin() { Run(minAlpha, tweenTime); }
    void JumpToMax() { Run(maxAlpha, 0); }
    void JumpToMin() { Run(minAlpha, 0); }
    /// The UI group on this component's own object (added when missing).
    void TweenToMaxUI() { RunUI(maxAlpha, tweenTime); }
    void TweenToMinUI() { RunUI(minAlpha, tweenTime); }
    void JumpToMaxUI() { RunUI(maxAlpha, 0); }
    void JumpToMinUI() { RunUI(minAlpha, 0); }

private:
    void Run(float alpha, float seconds);
    void RunOn(engine::SceneObject* object, float alpha, float seconds);
    void RunUI(float alpha, float seconds);
    /// Raises onTweenComplete while this component lives.
    std::function<void()> RaiseComplete();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // Found on the object handled last.
    engine::Ref<engine::LineRenderer> lineRenderer_;
    engine::Ref<engine::SpriteRenderer> spriteRenderer_;
    engine::Ref<engine::TrailRenderer> trailRenderer_;
    engine::Ref<engine::TextMesh> textMesh_;
};

} // namespace Tessel::Tidbits
