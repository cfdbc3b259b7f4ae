// CanvasScaler: chooses its canvas's scale factor from the screen size or density.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    /// The factor used in the constant pixel size mode.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    ScreenMatchMode MatchMode() const { return matchMode_; }
    void SetMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    /// 0 follows the width, 1 the height, between them a blend (on a logarithmic scale).
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    Unit PhysicalUnit() const { return unit_; }
    void SetPhysicalUnit(Unit u) { unit_ = u; }
    /// Used when the screen's density is unknown (0).
    float FallbackScreenDpi() const { return fallbackDpi_; }
    void SetFallbackScreenDpi(float d) { fallbackDpi_ = d; }
    float DefaultSpriteDpi() const { return spriteDpi_; }
    void SetDefaultSpriteDpi(float d) { spriteDpi_ = d; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    /// The scale factor for a canvas covering pixelSize pixels.
    float ComputeScaleFactor(Vector2 pixelSize) const;
    /// Pixels per unit for the canvas, from the reference and, in the physical mode, the densities.
    float ComputeReferencePixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    Unit unit_ = Unit::Points;
    float fallbackDpi_ = 96;
    float spriteDpi_ = 96;
    float referencePixelsPerUnit_ = 100;
};

} // namespace engine
