/*
 * Holds an on/off value, flipped by a left click while interactable, and routes clicks and setters
 * through Set, which matches the check graphic to the value and tells listeners of changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Graphic.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Set(isOn_, false);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_.Reset(graphic);
    Set(isOn_, false);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Done even when the value is unchanged, which lets OnEnable and SetCheckGraphic bring the
    // graphic in line.
    if (Graphic* g = graphic_.Get()) g->SetEnabled(on);
    // Comes last, so listeners find the value and graphic already updated.
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable()) SetIsOn(!isOn_);
}

} // namespace engine

ZS_REFLECT(engine::Toggle) {
    using engine::Toggle;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &Toggle::onValueChanged)
        .SerializedProperty("IsOn", &Toggle::IsOn, &Toggle::SetIsOn)
        .SerializedProperty("Graphic", &Toggle::CheckGraphic, &Toggle::SetCheckGraphic)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
