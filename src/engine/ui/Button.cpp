/*
 * Left clicks and direct calls to Press share one path, which raises onClick if the button is
 * interactable at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) Press();
}

} // namespace engine

ZS_REFLECT(engine::Button) {
    using engine::Button;
    type.Base<engine::Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
