/*
 * Finds one tintable component on the object, remembers its colour once, and routes later tints
 * through SetColor, which hides the differences between the supported kinds. Holding, flashing and
 * pulsing are built on that: Update computes the flash colour, while pulses are tweens whose
 * completion either restores or starts the next pulse. Public calls that tint run CaptureOriginal
 * first, because a capture made after a tint would record the highlight as the original. Mesh
 * renderers differ from the rest: they are tinted through a material copy and restored by putting
 * the shared material back.
 */
#include "widgets/highlight/FillHighlight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/SvgImage.h"

#include <typeinfo>

namespace ZestLib {

namespace {

// Compares the dynamic type, so a component of a class derived from T is passed over. Returns null
// when none matches.
template <class T>
T* ExactlyOn(const engine::SceneObject* o) {
    for (const auto& c : o->Components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace

engine::Component* FillHighlight::Target() {
    if (!looked_) {
        // Set before the search, so a failed search is remembered too: a component added later is
        // not picked up. The order of the tests decides which component is tinted when the object
        // has several.
        looked_ = true;
        const engine::SceneObject* o = Owner();
        engine::Component* found = nullptr;
        if ((found = ExactlyOn<engine::SpriteRenderer>(o))) kind_ = TargetKind::Sprite;
        else if ((found = o->GetComponent<engine::Image>())) kind_ = TargetKind::Image;
        else if ((found = o->GetComponent<engine::SvgImage>())) kind_ = TargetKind::VectorImage;
        else if ((found = ExactlyOn<engine::TextMesh>(o))) kind_ = TargetKind::TextMesh;
        else if ((found = o->GetComponent<engine::MeshRenderer>())) kind_ = TargetKind::MeshRenderer;
        target_ = found;
    }
    // Null once the component has been freed, although kind_ keeps its value. Callers therefore
    // test this pointer before they cast by kind_.
    return target_.Get();
}

engine::Color FillHighlight::GetColor() {
    engine::Component* t = Target();
    if (!t) return engine::Color::White();
    switch (kind_) {
    case TargetKind::Sprite: return static_cast<engine::SpriteRenderer*>(t)->GetColor();
    case TargetKind::Image:
    case TargetKind::VectorImage: return static_cast<engine::Graphic*>(t)->GetColor();
    case TargetKind::TextMesh: return static_cast<engine::TextMesh*>(t)->GetColor();
    case TargetKind::MeshRenderer: {
        // Reads the shared material, so asking for the colour does not make a material copy.
        const auto& material = static_cast<engine::MeshRenderer*>(t)->SharedMaterial();
        return material ? material->GetColor() : engine::Color::White();
    }
    case TargetKind::None: break;
    }
    return engine::Color::White();
}

void FillHighlight::SetColor(engine::Color colour) {
    engine::Component* t = Target();
    if (!t) return; // none of the kinds, or the target is gone
    switch (kind_) {
    case TargetKind::Sprite: static_cast<engine::SpriteRenderer*>(t)->SetColor(colour); break;
    case TargetKind::Image:
    case TargetKind::VectorImage: static_cast<engine::Graphic*>(t)->SetColor(colour); break;
    case TargetKind::TextMesh: static_cast<engine::TextMesh*>(t)->SetColor(colour); break;
    case TargetKind::MeshRenderer: {
        auto* renderer = static_cast<engine::MeshRenderer*>(t);
        // Has to come before GetMaterial, which gives the renderer its own copy. Later tints skip
        // this because _sharedMaterial is already set.
        if (!_sharedMaterial && !renderer->HasOwnMaterial()) _sharedMaterial = renderer->SharedMaterial();
        _instanceMaterial = renderer->GetMaterial();
        _instanceMaterial->SetColor(colour);
        break;
    }
    case TargetKind::None: break;
    }
}

// Changes the colour only. It neither clears _isFlashing nor cancels pulse_, so a running flash or
// fade tints the target again at its next step.
void FillHighlight::RestoreColor() {
    CaptureOriginal();
    engine::Component* t = Target();
    if (!t) return;
    if (kind_ == TargetKind::MeshRenderer) {
        // The copy goes with the last owner letting go; the shared material is never touched.
        if (_instanceMaterial) {
            _instanceMaterial.reset();
            static_cast<engine::MeshRenderer*>(t)->SetSharedMaterial(_sharedMaterial);
        }
        return;
    }
    SetColor(_originalColor);
}

void FillHighlight::CaptureOriginal() {
    // Used before Start, the colour to go back to is the one the target has now, not white.
    if (captured_) return;
    // Captured once for the component's lifetime. If other code recolours the target later,
    // restores still go back to this first colour.
    captured_ = true;
    _originalColor = GetColor();
}

void FillHighlight::Start() { CaptureOriginal(); }

void FillHighlight::StartHighlight() {
    CaptureOriginal();
    SetColor(highlightColor);
}

void FillHighlight::StartFlashing() {
    CaptureOriginal();
    _isFlashing = true;
    _flashStartTime = static_cast<float>(engine::Time::TimeSinceStart());
}

// Goes through SetColor rather than RestoreColor, so _instanceMaterial stays in use and the next
// flash can tint it again.
void FillHighlight::StopFlashing() {
    CaptureOriginal();
    _isFlashing = false;
    SetColor(_originalColor);
}

void FillHighlight::Update() {
    if (!_isFlashing) return;
    // A flash does not begin at the highlight: at 0 s the weight is about 0.85, it reaches 1 near
    // 0.2 s, and it falls to 0, the full highlight, near 0.98 s.
    const float w = FlashWeight(engine::Time::TimeSinceStart() - _flashStartTime);
    SetColor(engine::Color::Lerp(highlightColor, _originalColor, w));
}

void FillHighlight::PulseAndFade() {
    PulseAndFade([this] { RestoreColor(); });
}

void FillHighlight::PulseAndFade(std::function<void()> onComplete) {
    CaptureOriginal();
    auto& runner = engine::TweenRunner::Of(*GetWorld());
    // A new pulse replaces the one in progress. Without the cancels two fades would write the
    // colour in turn.
    runner.CancelAll(Owner());
    pulse_.Cancel();
    SetColor(highlightColor);
    // Guarded by this component: the fade ends with it and never calls back into a freed one.
    pulse_ = runner.ValueColor(highlightColor, _originalColor, pulseAndFadeTime, [this](engine::Color c) { SetColor(c); }, this);
    // With an empty function the fade still ends on _originalColor, but nothing calls
    // RestoreColor, so a mesh renderer stays on its material copy.
    if (onComplete) pulse_.OnComplete(std::move(onComplete));
}

void FillHighlight::MultiplePulseAndFade(int numHighlights) {
    // For 3, the count drops to 2 and 1 with a new pulse each time, then to 0 with a restore,
    // which makes three pulses. For 0, one pulse runs, the count becomes -1 and the colour is
    // restored.
    _flashCount = numHighlights;
    PulseAndFade([this] { PulseEnded(); });
}

void FillHighlight::PulseEnded() {
    _flashCount -= 1;
    if (_flashCount <= 0)
        RestoreColor();
    else
        PulseAndFade([this] { PulseEnded(); });
}

void FillHighlight::StopMultiplePulseAndFade() {
    // The fade still running finds the count at 0, takes it to -1 in PulseEnded and so starts no
    // further pulse.
    _flashCount = 0;
    RestoreColor();
}

void FillHighlight::OnDestroy() {
    // Cancelled before the restore, so no later tween step can tint the renderer and create a new
    // copy.
    pulse_.Cancel();
    _isFlashing = false;
    // The renderer outlives this component: it goes back to its shared material, and the copy is let go.
    if (_instanceMaterial) RestoreColor();
    _instanceMaterial.reset();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::FillHighlight) {
    using T = ZestLib::FillHighlight;
    // Only the PulseAndFade without arguments is registered. The cast picks it from the two
    // overloads.
    type.Base<engine::Behaviour>()
        .Field("pulseAndFadeTime", &T::pulseAndFadeTime)
        .Field("highlightColor", &T::highlightColor)
        .Field("_originalColor", &T::_originalColor)
        .Field("_flashCount", &T::_flashCount)
        .Field("_isFlashing", &T::_isFlashing)
        .Field("_flashStartTime", &T::_flashStartTime)
        .Method("StartHighlight", &T::StartHighlight)
        .Method("StopHighlight", &T::StopHighlight)
        .Method("StartFlashing", &T::StartFlashing)
        .Method("StopFlashing", &T::StopFlashing)
        .Method("PulseAndFade", static_cast<void (T::*)()>(&T::PulseAndFade))
        .Method("MultiplePulseAndFade", &T::MultiplePulseAndFade)
        .Method("StopMultiplePulseAndFade", &T::StopMultiplePulseAndFade)
        .Method("RestoreColor", &T::RestoreColor);
}
