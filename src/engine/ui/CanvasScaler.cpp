/*
 * Works out the scale factor and reference pixels per unit for the Canvas on the same object.
 * Canvas::Refresh calls both compute methods while the scaler is enabled, and replaces an unusable
 * factor by 1. Enabling links the scaler to its canvas and refreshes at once; disabling clears the
 * link. The scaler's own setters only store values, so a changed setting takes effect at the
 * canvas's next Refresh.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/camera/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How many of the unit make one inch, so a density divided by it gives pixels per unit: 96 dpi in
// points is 96 / 72 = 1.33.
float UnitsPerInch(CanvasScaler::Unit u) {
    switch (u) {
    case CanvasScaler::Unit::Centimeters: return 2.54f;
    case CanvasScaler::Unit::Millimeters: return 25.4f;
    case CanvasScaler::Unit::Inches: return 1;
    case CanvasScaler::Unit::Points: return 72;
    case CanvasScaler::Unit::Picas: return 6;
    }
    return 1;
}

} // namespace

float CanvasScaler::ComputeScaleFactor(Vector2 pixels) const {
    switch (mode_) {
    case ScaleMode::ConstantPixelSize: return scaleFactor_;
    case ScaleMode::ScaleWithScreenSize: {
        // Without positive sizes the ratios and their logarithms below have no usable value, so
        // the factor is 1.
        if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1;
        const float w = pixels.x / referenceResolution_.x, h = pixels.y / referenceResolution_.y;
        switch (matchMode_) {
        // For 1600x600 pixels against 800x600 the ratios are 2 and 1. Expand takes 1 and leaves a
        // 1600x600 canvas, never smaller than the reference; Shrink takes 2 and leaves 800x300,
        // never larger.
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: break;
        }
        // Blending the logarithms makes half-way mean the same factor up or down.
        const float blend = Mathf::Lerp(std::log2(w), std::log2(h), Mathf::Clamp01(match_));
        // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which blend to 0 and give factor
        // 1; a plain average would give 1.25.
        return std::exp2(blend);
    }
    case ScaleMode::ConstantPhysicalSize: {
        const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : fallbackDpi_;
        return dpi / UnitsPerInch(unit_);
    }
    }
    return 1;
}

float CanvasScaler::ComputeReferencePixelsPerUnit() const {
    // The densities matter only in the physical mode, and a sprite density of zero or less cannot
    // be divided by, so the reference is returned unchanged.
    if (mode_ != ScaleMode::ConstantPhysicalSize || spriteDpi_ <= 0) return referencePixelsPerUnit_;
    // With reference 100, points and a sprite density of 96, this gives 100 * 72 / 96 = 75.
    return referencePixelsPerUnit_ * UnitsPerInch(unit_) / spriteDpi_;
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) {
        // The link must be set before Refresh, which reads the scaler through it.
        c->SetScaler(this);
        c->Refresh();
    }
}

void CanvasScaler::OnDisable() {
    // The canvas keeps the last computed factor, since Refresh without a scaler leaves
    // scaleFactor_ alone.
    if (auto* c = GetComponent<Canvas>()) c->SetScaler(nullptr);
}

} // namespace engine

ZS_REFLECT(engine::CanvasScaler::ScaleMode) {
    using M = engine::CanvasScaler::ScaleMode;
    type.Enum("ConstantPixelSize", M::ConstantPixelSize)
        .Enum("ScaleWithScreenSize", M::ScaleWithScreenSize)
        .Enum("ConstantPhysicalSize", M::ConstantPhysicalSize);
}

ZS_REFLECT(engine::CanvasScaler::ScreenMatchMode) {
    using M = engine::CanvasScaler::ScreenMatchMode;
    type.Enum("MatchWidthOrHeight", M::MatchWidthOrHeight).Enum("Expand", M::Expand).Enum("Shrink", M::Shrink);
}

ZS_REFLECT(engine::CanvasScaler::Unit) {
    using U = engine::CanvasScaler::Unit;
    type.Enum("Centimeters", U::Centimeters)
        .Enum("Millimeters", U::Millimeters)
        .Enum("Inches", U::Inches)
        .Enum("Points", U::Points)
        .Enum("Picas", U::Picas);
}

ZS_REFLECT(engine::CanvasScaler) {
    using engine::CanvasScaler;
    // The getter MatchMode is registered under the name ScreenMatchMode.
    type.Base<engine::Behaviour>()
        .SerializedProperty("UiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode)
        .SerializedProperty("ScaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor)
        .SerializedProperty("ReferenceResolution", &CanvasScaler::ReferenceResolution, &CanvasScaler::SetReferenceResolution)
        .SerializedProperty("ScreenMatchMode", &CanvasScaler::MatchMode, &CanvasScaler::SetMatchMode)
        .SerializedProperty("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
        .SerializedProperty("PhysicalUnit", &CanvasScaler::PhysicalUnit, &CanvasScaler::SetPhysicalUnit)
        .SerializedProperty("FallbackScreenDpi", &CanvasScaler::FallbackScreenDpi, &CanvasScaler::SetFallbackScreenDpi)
        .SerializedProperty("DefaultSpriteDpi", &CanvasScaler::DefaultSpriteDpi, &CanvasScaler::SetDefaultSpriteDpi)
        .SerializedProperty("ReferencePixelsPerUnit", &CanvasScaler::ReferencePixelsPerUnit,
                  &CanvasScaler::SetReferencePixelsPerUnit);
}
