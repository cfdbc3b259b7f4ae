// FillHighlight: tints its object's sprite, UI image, vector image, text mesh or mesh renderer with a
// highlight colour (held, flashing, one pulse or several) and restores the colour it had.
#pragma once

#include "widgets/highlight/Flash.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"

#include <functional>
#include <memory>

namespace ZestLib {

class FillHighlight : public engine::Behaviour {
public:
    enum class TargetKind { None, Sprite, Image, VectorImage, TextMesh, MeshRenderer };

    /// Seconds of one pulse's fade.
    float pulseAndFadeTime = 1;
    engine::Color highlightColor = kDefaultHighlightColor;
    /// Restored at the end; read from the target when the component starts or, before that, on first use.
    engine::Color _originalColor = engine::Color::White();
    /// A mesh renderer's own material, remembered at the first tint.
    std::shared_ptr<engine::Material> _sharedMaterial;
    /// The renderer's material copy that carries the tint, while it does.
    std::shared_ptr<engine::Material> _instanceMaterial;
    int _flashCount = 0;
    bool _isFlashing = false;
    float _flashStartTime = 0;

    void StartHighlight();
    void StopHighlight() { RestoreColor(); }
    void StartFlashing();
    /// Applies _originalColor (a mesh renderer keeps its material copy).
    void StopFlashing();
    /// One pulse that fades back and restores.
    void PulseAndFade();
    /// One pulse whose end calls onComplete instead of restoring.
    void PulseAndFade(std::function<void()> onComplete);
    /// numHighlights pulses back to back (at least one), then a restore.
    void MultiplePulseAndFade(int numHighlights);
    /// Restores at once; a running fade goes on to its end and restores again.
    void StopMultiplePulseAndFade();
    void RestoreColor();

    /// The component tinted: found on first use on the object itself and kept.
    engine::Component* Target();
    TargetKind Kind() {
        Target();
        return kind_;
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Color GetColor();
    void SetColor(engine::Color colour);
    void CaptureOriginal();
    void PulseEnded();

    engine::Ref<engine::Component> target_;
    TargetKind kind_ = TargetKind::None;
    bool looked_ = false;
    bool captured_ = false;
    engine::TweenHandle pulse_;
};

} // namespace ZestLib
