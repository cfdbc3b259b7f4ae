// Fitters: a rect sized to its content's preferred size, or kept at an aspect ratio.
#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Sizes its rect on the chosen axes to the preferred size of a layout element on the same object.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; }
    void Apply();
    /// A layout group on the same object applies the fitter itself before it arranges its children.
    void LateUpdate() override;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

/// Keeps the rect at width / height = aspectRatio, adjusting height, width, or both within (fit) or
/// around (envelope) the parent's rect.
class AspectRatioFitter : public Behaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode GetAspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) { mode_ = m; }
    float AspectRatio() const { return ratio_; }
    /// Kept above a small positive minimum.
    void SetAspectRatio(float r);
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

} // namespace engine
