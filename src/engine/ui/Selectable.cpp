/*
 * Turns pointer, selection and interactability changes into a single state and tints a graphic to
 * show it. The event handlers and setters record a flag or setting and then call
 * EvaluateAndTransition, which works out the state afresh and hands it to DoStateTransition. That
 * sets the tint at once or records a fade for Update to advance. The state itself is not stored,
 * so new code that changes a flag must also evaluate, or the tint stays as it was.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/events/EventSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphic.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_.Reset(GetComponent<Graphic>());
}

// Instant, so the control shows its state colour at once instead of fading from the white that
// OnDisable leaves.
void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Forgets the pointer and selection, so a control enabled again later does not come back
    // pressed or highlighted.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    fading_ = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // Ends a press in progress, so turning the flag back on before the button is released does
        // not show Pressed again.
        pointerDown_ = false;
        if (auto* es = EventSystem::Current();
            es && es->CurrentSelectedObject() == Owner() && !es->AlreadySelecting())
            es->SetSelectedObject(nullptr);
    }
    EvaluateAndTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    // A multiplier of 0.5 is stored as 1 and one of 8 as 5; a negative duration becomes 0, which
    // means no fade.
    colors_.colorMultiplier = std::clamp(colors.colorMultiplier, 1.0f, 5.0f);
    colors_.fadeDuration = std::max(colors.fadeDuration, 0.0f);
    EvaluateAndTransition();
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_.Reset(graphic);
    EvaluateAndTransition(true);
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::GroupInteractable(Owner());
}

// The order of the tests is the precedence. Releasing a click with the pointer still over a
// selected control gives Selected, not Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    Color c = colors_.normalColor;
    switch (state) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        c = colors_.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors_.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors_.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors_.disabledColor;
        break;
    }
    return c * colors_.colorMultiplier;
}

void Selectable::EvaluateAndTransition(bool instant) {
    // Before Awake a setter only stores its value; the tint waits for a later evaluation.
    if (!IsAwake()) return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!targetGraphic_) targetGraphic_.Reset(GetComponent<Graphic>()); // a graphic added after the control
    Graphic* g = TargetGraphic();
    if (!g) return;
    const Color target = transition_ == Transition::ColorTint ? StateColor(state) : Color::White();
    // Handling a zero duration here keeps fadeTime_ above zero, which Update divides by.
    if (instant || colors_.fadeDuration <= 0 || transition_ != Transition::ColorTint) {
        fading_ = false;
        g->SetTint(target);
        return;
    }
    // Starts from the tint now showing, so a fade interrupted halfway turns towards the new colour
    // without a jump and takes the full duration again.
    fadeFrom_ = g->Tint();
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fadeTime_ = colors_.fadeDuration;
    fading_ = true;
}

void Selectable::Update() {
    if (!fading_) return;
    Graphic* g = TargetGraphic();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::UnscaledDeltaTime();
    // Capped so the last step ends on the target: 0.12 s elapsed of a 0.1 s fade gives 1, not 1.2.
    const float t = std::min(fadeElapsed_ / fadeTime_, 1.0f);
    g->SetTint(Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1) fading_ = false;
}

void Selectable::Select() {
    // Leaves hasSelection_ alone; OnSelect sets it. Does nothing without an event system or during
    // another selection change.
    auto* es = EventSystem::Current();
    if (es && !es->AlreadySelecting()) es->SetSelectedObject(Owner());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    Select();
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // Interactability is not tested, so a press still ends if the control was disabled meanwhile.
    // Releasing another button leaves a left press alone.
    if (data.button != PointerButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while not interactable, so a control enabled under the pointer can show
    // Highlighted straight away.
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransition();
}

} // namespace engine

ZS_REFLECT(engine::ColorBlock) {
    using engine::ColorBlock;
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration)
        .Equality([](const ColorBlock& a, const ColorBlock& b) { return a == b; });
}

ZS_REFLECT(engine::Selectable::Transition) {
    using T = engine::Selectable::Transition;
    type.Name("Selectable.Transition").Enum("None", T::None).Enum("ColorTint", T::ColorTint);
}

ZS_REFLECT(engine::Selectable::SelectionState) {
    using S = engine::Selectable::SelectionState;
    type.Name("Selectable.SelectionState")
        .Enum("Normal", S::Normal)
        .Enum("Highlighted", S::Highlighted)
        .Enum("Pressed", S::Pressed)
        .Enum("Selected", S::Selected)
        .Enum("Disabled", S::Disabled);
}

ZS_REFLECT(engine::Selectable) {
    using engine::Selectable;
    // Colors is bound to its setter rather than the field, so values written through it are
    // clamped too.
    type.Base<engine::Behaviour>()
        .SerializedProperty("Interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .SerializedProperty("Colors", &Selectable::Colors, &Selectable::SetColors)
        .SerializedProperty("Transition", &Selectable::GetTransition, &Selectable::SetTransition)
        .SerializedProperty("TargetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic)
        .Property("CurrentSelectionState", &Selectable::CurrentSelectionState)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
}
